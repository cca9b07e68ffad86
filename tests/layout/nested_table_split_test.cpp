// Tables nested in table cells that split over pages: every level goes on
// with its next part on the next page, so the innermost cell's text flows
// through all of them and none of it is lost.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/story.h"
#include "docmodel/text_position.h"
#include "docstruct/table.h"
#include "layout/line_records.h"
#include "layout/pagination.h"
#include "layout/table_layout.h"
#include "view/document_life.h"
#include "tests/support/document_loading.h"
#include "tests/support/owned_document.h"
#include "tests/support/paged_documents.h"
#include "tests/support/test_paths.h"
#include "tests/support/shell_language_builder.h"

namespace {


Document* LoadBytes(const ScratchFolder& scratch, const std::wstring& name, const std::string& bytes) {
    return LoadBytesIntoNewDocument(scratch.File(name.c_str()), bytes);
}

// One cell per level; the innermost holds `lines` paragraphs.
std::string NestedRtf(int depth, int lines) {
    std::string s = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\trowd\\cellx8800 ";
    for (int i = 0; i < lines; ++i)
        s += "\\pard\\intbl\\itap" + std::to_string(depth) + " line " + std::to_string(i) + "\\par ";
    for (int level = depth; level > 1; --level)
        s += "\\pard\\intbl\\itap" + std::to_string(level) + " level\\nestcell{\\*\\nesttableprops\\trowd\\cellx" +
             std::to_string(8800 - 200 * level) + "\\nestrow}{\\nonesttables\\par}";
    return s + "\\pard\\intbl\\itap1 level\\cell\\trowd\\cellx8800\\row\\pard after\\par}";
}

std::string NestedHtml(int depth, int lines) {
    std::string s;
    for (int level = 0; level < depth; ++level) s += "<table border=1 cellpadding=4><tr><td>";
    for (int i = 0; i < lines; ++i) s += "<p>line " + std::to_string(i) + "</p>";
    for (int level = 0; level < depth; ++level) s += "</td></tr></table>";
    return s;
}

Table* FirstTableOf(const Document* doc, const Story* story) {
    for (const Paragraph* p = story ? story->first : nullptr; p; p = p->next)
        if (Table* t = GetParagraphTable(doc, p)) return t;
    return nullptr;
}

// Lines of the story laid in its areas before `areas`.
int LinesInAreas(const Story* story, int areas) {
    int n = 0;
    for (const Paragraph* p = story->first; p; p = p->next)
        for (int i = 0; i < p->runCount; ++i)
            if ((p->runs[i].flags & kRunLineStart) && (p->runs[i].areaColumn & 0x0FFF) < areas) ++n;
    return n;
}

class NestedTableSplit : public ::testing::Test {
protected:
    ShippedTexts texts;
    ScratchFolder scratch;
};

}  // namespace

TEST_F(NestedTableSplit, EveryLevelGoesOnOverThePagesAndKeepsAllTheText) {
    struct Case {
        const wchar_t* file;
        std::string bytes;
        int depth;
        int lines;
    };
    const Case cases[] = {
        {L"two.rtf", NestedRtf(2, 150), 2, 150},
        {L"sixteen.rtf", NestedRtf(16, 600), 16, 600},
        {L"two.html", NestedHtml(2, 150), 2, 150},
        {L"ten.html", NestedHtml(10, 600), 10, 600},
    };
    for (const Case& c : cases) {
        DocPtr doc(LoadBytes(scratch, c.file, c.bytes));
        ASSERT_TRUE(doc) << c.bytes.substr(0, 80);
        const int pages = LayOutAllPages(doc.get());
        EXPECT_GT(pages, c.lines / 60) << c.bytes.substr(0, 80);
        Table* t = FirstTableOf(doc.get(), &doc->body);
        for (int level = 1; level <= c.depth && t; ++level) {
            // Each level has a part on every page the innermost text is on.
            EXPECT_GE(t->fragmentCount, pages - 1) << "level " << level << " of " << c.bytes.substr(0, 80);
            Story* cell = GetCellStory(doc.get(), t, 0, 0, false, nullptr);
            ASSERT_TRUE(cell);
            Table* inner = FirstTableOf(doc.get(), cell);
            if (level == c.depth) {
                EXPECT_FALSE(inner);
                // The innermost cell's lines, each in a part that is shown.
                const int lines = LinesInAreas(cell, t->fragmentCount);
                EXPECT_GE(lines, c.lines) << c.bytes.substr(0, 80);
            } else {
                ASSERT_TRUE(inner) << "level " << level;
            }
            t = inner;
        }
    }
}

namespace {

// The deepest cell story of the first table of the body.
Story* InnermostCell(Document* doc) {
    Table* t = FirstTableOf(doc, &doc->body);
    Story* cell = nullptr;
    while (t) {
        cell = GetCellStory(doc, t, 0, t->rows[0].cellCount - 1, false, nullptr);
        t = cell ? FirstTableOf(doc, cell) : nullptr;
    }
    return cell;
}

// What of a paragraph its runs show: its letters covered, each once, in
// their order, in areas that never go back.
struct RunCover {
    int letters = 0;
    bool inOrder = true;
    int lastArea = -1;
};

bool IsLetter(uint16_t u) { return u >= 'a' && u <= 'z'; }

void AddCover(const Paragraph* p, RunCover* cover) {
    int next = 0;
    for (int i = 0; i < p->runCount; ++i) {
        const TextRun& r = p->runs[i];
        const int area = r.areaColumn & 0x0FFF;
        if (r.offset < next || area < cover->lastArea) cover->inOrder = false;
        for (int u = r.offset; u < r.offset + r.length && u < p->length; ++u) cover->letters += IsLetter(p->text[u]);
        next = std::max<int>(next, r.offset + r.length);
        cover->lastArea = std::max(cover->lastArea, area);
    }
}

}  // namespace

// One paragraph of a cell that runs over many pages: each page goes on
// with the next unit of its text, at every level of nesting, words or one
// long word, tabs too; nothing is laid twice or skipped.
TEST_F(NestedTableSplit, ACellParagraphOverManyPagesGoesOnWhereThePageBeforeEnded) {
    auto repeat = [](const std::string& piece, int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += piece;
        return s;
    };
    auto htmlIn = [](int depth, const std::string& text) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<table border=1><tr><td>a<td>";
        s += text;
        for (int i = 0; i < depth; ++i) s += "</table>";
        return s;
    };
    struct Case {
        const wchar_t* file;
        std::string bytes;
        int pages;  // at least
    };
    const Case cases[] = {
        {L"words1.html", htmlIn(1, repeat("word ", 6000)), 6},
        {L"words4.html", htmlIn(4, repeat("word ", 6000)), 10},
        {L"word3.html", htmlIn(3, repeat("x", 12000)), 10},
        {L"tabs.rtf", "{\\rtf1\\ansi\\trowd\\cellx4000\\pard\\intbl " + repeat("a\\tab ", 8000) + "\\cell\\row}", 10},
    };
    for (const Case& c : cases) {
        DocPtr doc(LoadBytes(scratch, c.file, c.bytes));
        ASSERT_TRUE(doc) << c.bytes.substr(0, 60);
        const int pages = LayOutAllPages(doc.get());
        EXPECT_GE(pages, c.pages) << c.bytes.substr(0, 60);
        Story* cell = InnermostCell(doc.get());
        ASSERT_TRUE(cell && cell->first);
        RunCover cover;
        int letters = 0;
        for (const Paragraph* p = cell->first; p; p = p->next) {
            AddCover(p, &cover);
            for (int u = 0; u < p->length; ++u) letters += IsLetter(p->text[u]);
        }
        EXPECT_TRUE(cover.inOrder) << c.bytes.substr(0, 60);
        EXPECT_EQ(cover.letters, letters) << c.bytes.substr(0, 60);
        EXPECT_GE(cover.lastArea, pages - 2) << c.bytes.substr(0, 60);
    }
}

// A cell of paragraphs and small tables over pages: a page that ends just
// behind one of the small tables goes on with the next paragraph, not with
// a part of that table, which has none left (all that followed was lost).
TEST_F(NestedTableSplit, ACellOfSmallTablesGoesOnBehindTheTableThatEndedThePage) {
    std::string html = "<table border=1><tr><td>";
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\trowd\\cellx8800 ";
    for (int i = 0; i < 80; ++i) {
        html += "<p>text " + std::to_string(i) + "</p><table><tr><td>box</td></tr></table>";
        rtf += "\\pard\\intbl text " + std::to_string(i) + "\\par\\pard\\intbl\\itap2 box\\nestcell"
               "{\\*\\nesttableprops\\trowd\\cellx3000\\nestrow}{\\nonesttables\\par}";
    }
    html += "<p>the end</p></td></tr></table>";
    rtf += "\\pard\\intbl the end\\cell\\trowd\\cellx8800\\row}";
    const std::pair<const wchar_t*, std::string> cases[] = {{L"boxes.html", html}, {L"boxes.rtf", rtf}};
    for (const auto& [file, bytes] : cases) {
        const std::string name = file[6] == 'h' ? "html" : "rtf";
        DocPtr doc(LoadBytes(scratch, file, bytes));
        ASSERT_TRUE(doc);
        const int pages = LayOutAllPages(doc.get());
        EXPECT_GE(pages, 3) << name;
        Table* t = FirstTableOf(doc.get(), &doc->body);
        ASSERT_TRUE(t);
        Story* cell = GetCellStory(doc.get(), t, 0, 0, false, nullptr);
        ASSERT_TRUE(cell);
        // Every paragraph of the cell has lines, in a part that is shown.
        int paragraphs = 0, laid = 0;
        for (const Paragraph* p = cell->first; p; p = p->next) {
            ++paragraphs;
            bool shown = false;
            for (int i = 0; i < p->runCount; ++i) shown |= (p->runs[i].areaColumn & 0x0FFF) < t->fragmentCount;
            laid += shown;
        }
        EXPECT_GE(paragraphs, 160) << name;
        EXPECT_EQ(laid, paragraphs) << name;
    }
}

namespace {

// The runs of a story's paragraphs and of the cells of the tables in it.
std::string RunsOfStory(Document* doc, Story* story) {
    std::string out;
    for (const Paragraph* p = story->first; p; p = p->next) {
        out.append(reinterpret_cast<const char*>(p->runs), size_t(p->runCount) * sizeof(TextRun));
        out += '|';
        if (Table* t = GetParagraphTable(doc, p))
            for (int r = 0; r < t->rowCount; ++r)
                for (int k = 0; k < t->rows[r].cellCount; ++k)
                    if (Story* cell = t->rows[r].cells[k].story) out += RunsOfStory(doc, cell) + "/";
    }
    return out;
}

}  // namespace

// A cell that holds a table with a heading row, over many pages: laid on
// from one of its later parts it comes out as laid whole, holding the
// nested table's line once (not once for every part before, which made a
// cell resumed on its thousandth page copy it a thousand times), and the
// heading row stands on every part of the nested table.
TEST_F(NestedTableSplit, ACellLaidOnFromALaterPartHoldsItsTableOnceAndLaysAsWhole) {
    std::string rtf = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\trowd\\cellx8800 "
                      "\\pard\\intbl\\itap2 head\\nestcell{\\*\\nesttableprops\\trowd\\trhdr\\cellx8000\\nestrow}"
                      "{\\nonesttables\\par}";
    for (int i = 0; i < 400; ++i) rtf += "\\pard\\intbl\\itap2 line " + std::to_string(i) + (i < 399 ? "\\par " : "");
    rtf += "\\nestcell{\\*\\nesttableprops\\trowd\\cellx8000\\nestrow}{\\nonesttables\\par}"
           "\\pard\\intbl\\itap1 after\\cell\\trowd\\cellx8800\\row\\pard end\\par}";
    DocPtr doc(LoadBytes(scratch, L"heading.rtf", rtf));
    ASSERT_TRUE(doc);
    const int pages = LayOutAllPages(doc.get());
    EXPECT_GE(pages, 7);
    Table* outer = FirstTableOf(doc.get(), &doc->body);
    ASSERT_TRUE(outer);
    Story* cell = GetCellStory(doc.get(), outer, 0, 0, false, nullptr);
    ASSERT_TRUE(cell);
    Table* inner = FirstTableOf(doc.get(), cell);
    ASSERT_TRUE(inner);
    ASSERT_GE(inner->fragmentCount, pages - 1);
    ASSERT_TRUE(inner->rows[0].flags & kRowHeading);
    for (int e = 1; e < inner->fragmentCount; ++e) EXPECT_EQ(inner->fragments[e].headingRows, 1) << "part " << e;
    const std::string whole = RunsOfStory(doc.get(), cell);
    const int last = cell->areaCount - 1;
    for (const int from : {last, last / 2, 1}) {
        ASSERT_TRUE(LayoutCellStoryFrom(cell, from, last)) << from;
        EXPECT_EQ(RunsOfStory(doc.get(), cell), whole) << "laid on from part " << from;
        for (int e = 1; e < inner->fragmentCount; ++e) EXPECT_EQ(inner->fragments[e].headingRows, 1) << from << " part " << e;
    }
    // The window of a run resumed at the last part: the nested table's
    // line and what follows it, not a copy for each part before.
    LayoutContext* c = CreateStoryContext(cell, last, kRunReturnAtTarget);
    ASSERT_TRUE(c);
    EXPECT_LT(c->lineCount - c->firstKept, 8);
    EXPECT_EQ(c->runsBefore, last);
    ReleaseStoryContext(c);
}

// One long paragraph of a cell nested two deep, over many pages: laid on
// from one of its later parts it comes out as laid whole, and the run
// resumed at its last part holds one record of the pages before (the rest
// counted), not a record for every run that the earlier parts hold.
TEST_F(NestedTableSplit, ACellParagraphLaidOnFromALaterPartHoldsOneRecordOfThePartsBefore) {
    std::string text;
    for (int i = 0; i < 8000; ++i) text += "word ";
    const std::string html = "<table border=1><tr><td>a<td><table border=1><tr><td>" + text + "</table></table>";
    DocPtr doc(LoadBytes(scratch, L"long_cell_paragraph.html", html));
    ASSERT_TRUE(doc);
    EXPECT_GE(LayOutAllPages(doc.get()), 6);
    Story* cell = InnermostCell(doc.get());
    ASSERT_TRUE(cell && cell->first);
    const int last = cell->areaCount - 1;
    ASSERT_GE(last, 4);
    const std::string whole = RunsOfStory(doc.get(), cell);
    for (const int from : {last, last / 2, 1}) {
        ASSERT_TRUE(LayoutCellStoryFrom(cell, from, last)) << from;
        EXPECT_EQ(RunsOfStory(doc.get(), cell), whole) << "laid on from part " << from;
    }
    const int runsBefore = cell->areas[last - 1].lastRun + 1;
    ASSERT_GT(runsBefore, 100);
    LayoutContext* c = CreateStoryContext(cell, last, kRunReturnAtTarget);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->resumeLine - c->firstKept, 1) << "records held before the part";
    EXPECT_EQ(c->runsBefore + 1, runsBefore);
    ReleaseStoryContext(c);
}
