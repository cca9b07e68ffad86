// Pages from the web that try the reader: deep nesting, huge tables,
// entities, local addresses and those on the network.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docstruct/inline_object.h"
#include "docstruct/table.h"
#include "shapes/frame_object_shapes.h"
#include "htmlodf/html_reader.h"
#include "tests/htmlodf/html_test_support.h"

namespace {

// Feeds the reader pages built to overload or mislead it, then checks the resulting document
// model: text still present, tables and paragraphs within the model's limits, entities decoded
// once, and addresses opened only when they lead to a local file. Most tests build markup with
// Repeat, load it through the fixture's Page and walk the body's paragraphs or tables. The address
// test instead writes real files into the scratch folder first, because resolving and loading
// depend on what exists on disk.
class HtmlHostile : public HtmlReaderTest {};

// Reserves the full length up front, so the large inputs grow without reallocation. n must not be
// negative, since it is cast to size_t; zero gives an empty string.
std::string Repeat(const std::string& s, int n) {
    std::string out;
    out.reserve(s.size() * size_t(n));
    for (int i = 0; i < n; ++i) out += s;
    return out;
}

// Adds up row by row because rows may hold different numbers of cells.
int CountCells(const Table* t) {
    int cells = 0;
    for (int r = 0; r < t->rowCount; ++r) cells += t->rows[r].cellCount;
    return cells;
}

}  // namespace

TEST_F(HtmlHostile, DeepNestingOpensWithItsText) {
    struct Case {
        std::string open;
        const char* name;
    };
    // Nothing opened here is ever closed, so depth grows with each repeat: the three tags of
    // "cells" repeated 100,000 times leave 300,000 start tags before the text.
    const Case cases[] = {{"<div>", "div"},     {"<table>", "table"}, {"<table><tr><td>", "cells"},
                          {"<b><i><u>", "inline"}, {"<ol><li>", "lists"}, {"<font size=+1>", "font"}};
    for (const Case& c : cases) {
        HtmlDocPtr doc = Page("<body>" + Repeat(c.open, 100000) + "deep text");
        ASSERT_TRUE(doc) << c.name;
        ASSERT_TRUE(doc->body.first) << c.name;
        // Text in cells sits in the innermost table's story.
        if (c.open.find("<t") == std::string::npos) {
            EXPECT_NE(HtmlJoined(&doc->body).find(L"deep text"), std::wstring::npos) << c.name;
        }
    }
}

TEST_F(HtmlHostile, TablesStayWithinTheModelsLimits) {
    // 25,000 rows of three cells, then one row of 1,000 cells.
    HtmlDocPtr doc = Page("<body><table>" + Repeat("<tr><td>a<td>b<td>c", 25000) + "</table><table><tr>" +
                          Repeat("<td>x", 1000) + "</table>");
    const auto tables = HtmlTables(doc.get(), &doc->body);
    // Three is the least possible: the long table in two or more pieces, then the table with the
    // wide row, which is last and so is left out of the loop below.
    ASSERT_GE(tables.size(), 3u);
    int rows = 0;
    for (size_t i = 0; i + 1 < tables.size(); ++i) {
        EXPECT_LE(tables[i]->rowCount, kMaxTableRows);
        EXPECT_LE(CountCells(tables[i]), kMaxNewTableCells);
        rows += tables[i]->rowCount;
    }
    EXPECT_EQ(rows, 25000);  // split, not dropped
    // The 1,000 cells of the single row stop at the row limit.
    EXPECT_EQ(tables.back()->rows[0].cellCount, kMaxRowCells);
    // Spans past the grid are cut to it.
    doc = Page("<body><table><tr><td colspan=2147483647 rowspan=99999>wide<td>next<tr><td>below</table>");
    const auto spanned = HtmlTables(doc.get(), &doc->body);
    ASSERT_EQ(spanned.size(), 1u);
    // The row count comes from the two tr elements; a rowspan of 99999 adds no rows.
    EXPECT_EQ(spanned[0]->rowCount, 2);
}

TEST_F(HtmlHostile, EntitiesAndEscapesDecodeOnce) {
    // The second number overflows any integer type in common use, and 0x110000 is one past the
    // last Unicode code point, 0x10FFFF.
    HtmlDocPtr doc = Page("<body>&amp;lt; &#99999999999999999999; &#x110000; %253C " + Repeat("&", 100000) +
                          Repeat("&#", 1000) + "</body>");
    const std::wstring text = HtmlJoined(&doc->body);
    // A second decoding would turn the &lt; left by &amp;lt; into a bare < sign.
    EXPECT_EQ(text.substr(0, 5), L"&lt; ");
    EXPECT_NE(text.find(L"&#99999999999999999999;"), std::wstring::npos);
    EXPECT_NE(text.find(L"%3C"), std::wstring::npos);  // one round of decoding only
}

TEST_F(HtmlHostile, VeryLongTextIsCutIntoParagraphs) {
    // Five characters 400,000 times make 2,000,000, so the total below allows less than 5 percent
    // to go missing at the cuts.
    HtmlDocPtr doc = Page("<body>" + Repeat("word ", 400000) + "</body>");
    size_t total = 0;
    for (Paragraph* p : HtmlParagraphs(&doc->body)) {
        EXPECT_LT(p->length, kMaxParagraphUnits);
        total += p->length;
    }
    EXPECT_GT(total, 1900000u);
}

TEST_F(HtmlHostile, LocalFilesByPathNeverFromTheNetwork) {
    const std::wstring folder = scratch.Path() + L"\\site";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW((folder + L"\\css").c_str(), nullptr));
    Write(L"outside.css", "p { font-weight: bold }");
    Write(L"with space.css", "p { }");
    Write(L"site\\css\\inside.css", "p { font-style: italic }");
    // Only folder is filled in; every other field stays zero while addresses are resolved. The
    // folder ends in a backslash.
    HtmlReader r;
    std::memset(static_cast<void*>(&r), 0, sizeof r);
    std::wcscpy(r.folder, (folder + L"\\").c_str());
    struct Case {
        std::wstring address;
        bool opened;
    };
    const std::wstring outsideFull = scratch.Path() + L"\\outside.css";
    std::wstring outsideUrl = L"file:///" + outsideFull;
    for (wchar_t& c : outsideUrl)
        if (c == '\\') c = '/';
    // The substr calls below rely on a drive letter and colon in front: substr(2) drops them, and
    // substr(0, 2) keeps nothing else.
    ASSERT_EQ(outsideFull[1], L':');
    const std::wstring rooted = outsideFull.substr(2);  // "\...\outside.css" on the page's drive
    const Case cases[] = {
        // Relative to the page, above it too; absolute local paths.
        {L"css/inside.css", true},
        {L"./css/../css/inside.css?v=2#x", true},
        {L"../outside.css", true},
        {L"css/../../outside.css", true},
        {L" ../with%20space.css ", true},
        {outsideFull, true},
        {outsideUrl, true},
        {L"file://localhost/" + outsideUrl.substr(8), true},
        {L"FILE:///" + outsideFull, true},
        {rooted, true},
        // Not on this machine, or nothing a page may name.
        {L"http://127.0.0.1/inside.css", false},
        {L"https://example.invalid/x.css", false},
        {L"//server/share/x.css", false},
        {L"\\\\server\\share\\x.css", false},
        {L"file://server/share/x.css", false},
        {L"file:////server/share/x.css", false},
        {L"file://127.0.0.1/" + outsideUrl.substr(8), false},
        {L"\\\\?\\" + outsideFull, false},
        {L"\\\\.\\pipe\\x", false},
        {L"data:text/css,p{}", false},
        {L"javascript:alert(1)", false},
        {outsideFull.substr(0, 2) + L"outside.css", false},  // the drive's current folder
        {L"css/NUL", false},
        {L"css/inside.css:stream", false},
        {L"css/inside%00.css", false},
        {L"css", false},  // a folder
        {L"missing.css", false},
    };
    for (const Case& c : cases) {
        wchar_t out[261];
        EXPECT_EQ(ResolveHtmlLocalFile(&r, c.address.c_str(), out), c.opened ? 1 : 0)
            << std::string(c.address.begin(), c.address.end());
    }
    // A sheet's imports are found beside the sheet, for print or all media;
    // sheets that import each other end.
    Write(L"site\\css\\base.css", "@import url(\"inside.css\"); @import 'screen.css' screen; @import url(base.css);"
                                  "p { text-decoration: underline }");
    Write(L"site\\css\\screen.css", "p { color: red }");
    {
        Write(L"site\\imports.html", "<head><link rel=stylesheet href=\"css/base.css\"></head><body><p>styled</body>");
        HtmlDocPtr doc;
        // base.css also imports itself, so a load that returns shows the cycle is broken.
        // inside.css exists only in the css folder, so the italic proves that imports resolve from
        // the sheet's folder and not the page's.
        ASSERT_EQ(Load(folder + L"\\imports.html", 0, &doc), 1);
        const CharFormat cf = HtmlFormatAt(doc.get(), doc->body.first, 0);
        EXPECT_TRUE(cf.attrFlags & 0x80) << "the imported sheet's italic";
        // Colour 5 is red, which only screen.css sets.
        EXPECT_NE(cf.textColour, 5) << "a screen sheet is not read";
    }
    // End to end: the sheet beside the page and the one above it both count.
    Write(L"site\\page.html",
          "<head><link rel=stylesheet href=\"css/inside.css\"><link rel=stylesheet href=\"../outside.css\"></head>"
          "<body><p>styled</body>");
    HtmlDocPtr doc;
    ASSERT_EQ(Load(folder + L"\\page.html", 0, &doc), 1);
    // Each sheet leaves its own mark: italic (0x80) comes from inside.css, and bold (7 in the low
    // four bits) from outside.css, so neither can stand in for the other.
    const CharFormat cf = HtmlFormatAt(doc.get(), doc->body.first, 0);
    EXPECT_TRUE(cf.attrFlags & 0x80);
    EXPECT_EQ(cf.attrFlags & 0xF, 7);
}
