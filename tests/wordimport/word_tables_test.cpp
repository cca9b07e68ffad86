// Tables of imported Word files: rows, cells, cell text, widths and
// merges, nested tables; and damaged table properties read as far as
// they go.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/message_box.h"
#include "docmodel/border_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "nativefmt/load_dispatch.h"
#include "view/document_life.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/wordimport/word_test_support.h"
#include "wordformat/word_colour_convert.h"
#include "wordformat/word_property_records.h"
#include "wordimport/word_importer.h"

namespace {

// Imports real Word files, or feeds hand-built rows through the importer's cell-mark code, and
// compares the resulting document model with expected text and numbers. The two Describe functions
// call each other, so a table inside a cell is written out by the same code as one in the body.
// The synthetic tests build row properties with Columns, adjust them, pass them to TableRun::Row
// and read the table only after TableRun::Finish has closed it. Positions go in as twips and come
// out in 1/1200 inch, a factor of 5/6, so 1440 becomes 1200.
std::wstring DescribeStory(const Document* doc, const Story* story);

// A table as text: rows in [], cells separated by ',', a cell's width in
// 1/1200 inch after ':', merged-above cells as '^', nested tables inline.
std::wstring DescribeTable(const Document* doc, const Table* t, bool widths) {
    std::wstring s;
    for (int r = 0; r < t->rowCount; ++r) {
        s += L"[";
        const TableRow& row = t->rows[r];
        for (int c = 0; c < row.cellCount; ++c) {
            if (c) s += L",";
            const TableCell& cell = row.cells[c];
            // The merged flag is tested before the cell kind, so a cell hidden by a merge is
            // written as '^' whatever else its flags say. A cell that is neither merged nor holds
            // a story adds no text, though its width still follows when asked for.
            if (cell.flags & kCellMerged) s += L"^";
            else if ((cell.flags & kCellKindMask) == kCellHoldsStory) s += DescribeStory(doc, cell.story);
            if (widths) s += L":" + std::to_wstring(cell.width);
        }
        s += L"]";
    }
    return s;
}

// Carries the choice of widths through DescribeStory, which has no parameter for it. Tables
// reached through a story, nested ones included, follow this variable and not the argument of an
// outer DescribeTable call.
bool gWidths = false;

std::wstring DescribeStory(const Document* doc, const Story* story) {
    std::wstring s;
    bool first = true;
    // The loop stops at the paragraph that has no successor, so a story's last paragraph is never
    // written. A cell with the single paragraph "A" before its closing one gives "A", and a null
    // story gives an empty string.
    for (Paragraph* p = story ? story->first : nullptr; p && p->next; p = p->next) {
        // The separator goes before every paragraph but the first, so an empty paragraph still
        // shows: a table followed by one reads "{...}|".
        if (!first) s += L"|";
        first = false;
        // A paragraph that carries a table is written as the table alone; its own visible text is
        // left out.
        if (const Table* t = GetParagraphTable(doc, p)) {
            s += L"{" + DescribeTable(doc, t, gWidths) + L"}";
            continue;
        }
        s += VisibleText(p);
    }
    return s;
}

}  // namespace

// Each file is loaded into a fresh document and its whole body compared as one string, so a lost
// cell, a shifted paragraph or a width wrong by one unit all fail. Widths are rounded: the
// boundary 6872 is 5726.67 and gives 5727, and the 2430 twips after it give 2025.
TEST(WordTables, CorpusRowsCellsAndMerges) {
    // Skipping comes before the hooks are set, so a run without the files leaves them as they
    // were.
    if (!HaveWordCorpus()) GTEST_SKIP() << "no corpus folder beside the checkout";
    ShippedTexts texts;
    SetLoadMessageHook(IgnoreLoadMessage);
    SetMessageHook(AnswerNoToAll);
    struct Case {
        const wchar_t* file;
        bool widths;
        const wchar_t* body;
    };
    const Case cases[] = {
        // Two rows of three cells between two paragraphs; each cell 2952 twips.
        {L"doc/poi_simple-table.doc", true,
         L"This is a Word document that was created using Word 97 \x2013 SR2.  It contains a paragraph, a table "
         L"consisting of 2 rows and 3 columns and a final paragraph.|{[Cell 1,1:2460,Cell 1,2:2460,Cell 1,3:2460]"
         L"[Cell 2,1:2460,Cell 2,2:2460,Cell 2,3:2460]}|This text is below the table."},
        // Rows of 2, 4, 4 and 1 cells (boundaries 0 6872 9302; 0 1062 5738
        // 8148 9302 twice; 0 9302). The first cells of rows 2 and 3 are both
        // stored as restarts of a vertical merge, so neither continues the
        // other. A cell of two paragraphs.
        {L"doc/poi_table-merges.doc", true,
         L"{[A:5727,B:2025][C:885,D:3897,E:2008,F:962][:885,G:3897,H:2008,I|J:962][K:7752]}|"},
        // A table of two rows inside the second cell of the second row.
        {L"doc/poi_innertable.doc", false, L"{[A,B,C][D,E|{[1,2][3,4]}|F,G][H,I,J]}|"},
        // A right-to-left table (boundaries 512 5344 7510).
        {L"doc/lo_tdf112074_RTLtableJustification.doc", true,
         L"{[RTL table:4027,:1805][Right-aligned with 1cm spacing indent:4027,:1805]}|1 cm"},
    };
    for (const Case& c : cases) {
        // Narrows the name one character at a time, which is enough for the plain ASCII names in
        // this table.
        SCOPED_TRACE(std::string(c.file, c.file + wcslen(c.file)));
        OwnedDocument doc(NewDocument(nullptr, 0));
        wchar_t path[261];
        wcsncpy(path, WordCorpusFile(c.file).c_str(), 260);
        // wcsncpy writes no terminator when the source has 260 characters or more, so the last
        // element is set by hand.
        path[260] = 0;
        ASSERT_EQ(1, LoadDocumentByType(doc.get(), path, kTypeWord, 1));
        gWidths = c.widths;
        EXPECT_EQ(std::wstring(c.body), DescribeStory(doc.get(), &doc->body));
    }
    SetLoadMessageHook(nullptr);
    SetMessageHook(nullptr);
}

namespace {

// Rows handed to the table code as the text walk hands them: the cells'
// text with their cell marks, then the row end with the row's properties.
struct TableRun {
    OwnedDocument doc{NewDocument(nullptr, 0)};
    WordImporter im;
    // Puts the importer at the start of the body, as both the current target and the bottom of the
    // story stack, before raising the table depth. The check is an EXPECT because gtest's fatal
    // assertions cannot be used in a constructor.
    TableRun() {
        im.document = doc.get();
        im.version = 8;
        im.currentTarget = &doc->body;
        im.storyStack.push_back(&doc->body);
        im.lastParagraph = doc->body.first;
        im.paragraphStack.push_back(im.lastParagraph);
        EXPECT_EQ(1, SetTableDepth(&im, 1));
    }
    // Adds one complete row: a mark for each cell, then a further mark with fTtp set that carries
    // the properties. The number of strings need not match tap.itcMac, which the damage tests rely
    // on. A failing ASSERT leaves only this function, not the calling test.
    void Row(const std::vector<std::wstring>& cells, const Tap& tap) {
        Pap cell;
        cell.fInTable = 1;
        cell.itap = 1;
        for (const std::wstring& text : cells) {
            std::vector<uint16_t> units(text.begin(), text.end());
            // An empty string stands for a cell without text: nothing is appended, but its mark is
            // still sent, so the cell is counted.
            if (!units.empty()) AppendImportText(&im, units.data(), int(units.size()));
            ASSERT_EQ(1, ImportCellMark(&im, 0, 0, &cell));
        }
        Pap end;
        end.fInTable = 1;
        end.fTtp = 1;
        end.itap = 1;
        CopyTableProperties(&end.tap, &tap);
        ASSERT_EQ(1, ImportCellMark(&im, 0, 0, &end));
    }
    // Lowering the depth to 0 ends the table, and afterwards lastParagraph is the paragraph that
    // holds it. Several tests read that paragraph's format, so they must call this first, even
    // where the returned table is not used.
    const Table* Finish() {
        EXPECT_EQ(1, SetTableDepth(&im, 0));
        return GetParagraphTable(doc.get(), im.lastParagraph);
    }
};

// Takes cell boundaries in twips, one more than there are cells: {0, 1440, 2880} gives itcMac 2
// and two cells of 1440. The list needs at least one boundary, since the count is its size less
// one.
Tap Columns(std::initializer_list<int16_t> bounds) {
    Tap tap;
    tap.itcMac = int16_t(bounds.size() - 1);
    int i = 0;
    for (int16_t b : bounds) tap.rgdxaCenter[i++] = b;
    return tap;
}

// Sides are numbered top, bottom, left, right, which differs from rgbrcTable, where left is 1 and
// bottom is 2. A line without a type counts as width 0, whatever width is stored with it.
int LineWidth(const Document* doc, const TableCell& cell, int side) {
    const BorderSet& b = doc->objectFormats.items[cell.format].borders;
    const BorderLine* lines[4] = {&b.top, &b.bottom, &b.left, &b.right};
    return lines[side]->type ? lines[side]->width : 0;
}

}  // namespace

TEST(WordTables, CellsFromRowProperties) {
    {
        SCOPED_TRACE("a width in fiftieths of a percent");
        TableRun run;
        Tap tap = Columns({0, 1440, 2880});
        tap.rgtc[0].flags = 2 << 9;
        // 2500 fiftieths are 50 percent, which the cell keeps as 500, in tenths of a percent. The
        // second cell has no such setting and takes its width from its boundaries, 1440 to 2880.
        tap.rgtc[0].wUnused = 2500;
        run.Row({L"a", L"b"}, tap);
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(500, t->rows[0].cells[0].preferredWidth);
        EXPECT_EQ(kCellWidthRelative, t->rows[0].cells[0].options & kCellWidthModeMask);
        EXPECT_EQ(1200, t->rows[0].cells[1].width);
        EXPECT_EQ(1200, t->rows[0].cells[1].x);
    }
    {
        SCOPED_TRACE("table borders outside, inner ones inside");
        TableRun run;
        Tap tap = Columns({0, 1440, 2880, 4320});
        for (int i = 0; i < 6; ++i) {
            tap.rgbrcTable[i].brcType = 1;
            // Stored widths run 2, 6, 10, 14, 18, 22, so the width found on a cell's side tells
            // which of the six table borders it came from.
            tap.rgbrcTable[i].dptLineWidth = uint8_t(2 + 4 * i);
        }
        // Three rows of three give the middle row neighbours above and below, and its first cell
        // just one outer side, the left.
        for (int r = 0; r < 3; ++r) run.Row({L"x", L"y", L"z"}, tap);
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        ASSERT_EQ(3, t->rowCount);
        // The expected width goes through the importer's own ConvertBorder, so these checks
        // concern which border a side receives and not how its width is converted.
        auto width = [&](int i) {
            BorderLine line;
            ConvertBorder(&tap.rgbrcTable[i], &line, 8);
            return int(line.width);
        };
        const Document* d = run.doc.get();
        const TableCell& first = t->rows[1].cells[0];
        const TableCell& last = t->rows[1].cells[2];
        EXPECT_EQ(width(4), LineWidth(d, first, 0));  // top: inside horizontal
        EXPECT_EQ(width(4), LineWidth(d, first, 1));  // bottom
        EXPECT_EQ(width(1), LineWidth(d, first, 2));  // left: the table's
        EXPECT_EQ(width(5), LineWidth(d, first, 3));  // right: inside vertical
        EXPECT_EQ(width(3), LineWidth(d, last, 3));   // the table's right
        EXPECT_EQ(width(0), LineWidth(d, t->rows[0].cells[1], 0));  // the table's top
        EXPECT_EQ(width(2), LineWidth(d, t->rows[2].cells[1], 1));  // the table's bottom
    }
    {
        // A cell's own line takes the cell's colour for that side; a line
        // taken from the table takes the table's full border record's.
        SCOPED_TRACE("border colours of the cell and of the table");
        LoadBuiltInColours();
        TableRun run;
        Tap tap = Columns({0, 1440, 2880});
        tap.rgtc[0].brcTop.brcType = 1;
        tap.rgtc[0].brcTop.dptLineWidth = 4;
        tap.rgcvCellBorder[0][0] = 0x000000FF;  // red
        tap.rgbrcTable[0].brcType = 1;
        tap.rgbrcTable[0].dptLineWidth = 4;
        // The colour sits in a second record beside the plain one, so both are filled in for the
        // same side: the type and width above, the colour here.
        tap.rgbrcTableNew[0].brcType = 1;
        tap.rgbrcTableNew[0].cv = 0x00FF0000;  // blue
        run.Row({L"own", L"table"}, tap);
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        const Document* d = run.doc.get();
        const BorderLine& own = d->objectFormats.items[t->rows[0].cells[0].format].borders.top;
        const BorderLine& table = d->objectFormats.items[t->rows[0].cells[1].format].borders.top;
        EXPECT_EQ(ConvertColorToIndex(0x000000FF), own.colour);
        EXPECT_EQ(ConvertColorToIndex(0x00FF0000), table.colour);
        // If both colours were mapped to the same index, the two checks above could not tell the
        // cell's line from the table's.
        EXPECT_NE(own.colour, table.colour);
    }
    {
        // The row's cells share the section's text width.
        SCOPED_TRACE("a row without row properties");
        TableRun run;
        // A page of 12240 less 1800 on either side leaves 8640 twips. Three cells get 2880 each,
        // which is 2400 in 1/1200 inch.
        run.im.sep.xaPage = 12240;
        run.im.sep.dxaLeft = run.im.sep.dxaRight = 1800;
        run.Row({L"a", L"b", L"c"}, Tap());
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        ASSERT_EQ(3, t->rows[0].cellCount);
        for (int a = 0; a < 3; ++a) {
            EXPECT_EQ(2400, t->rows[0].cells[a].width) << a;  // 8640 twips / 3
            EXPECT_EQ(2400 * a, t->rows[0].cells[a].x) << a;
        }
    }
    {
        SCOPED_TRACE("a horizontal merge of three cells");
        TableRun run;
        Tap tap = Columns({0, 1440, 2880, 4320});
        // 0x01 opens the merge and 0x02 continues it. Three cell marks still arrive, but one cell
        // remains, with the whole span as its preferred width: 4320 twips become 3600.
        tap.rgtc[0].flags = 0x01;
        tap.rgtc[1].flags = tap.rgtc[2].flags = 0x02;
        run.Row({L"m", L"", L""}, tap);
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        ASSERT_EQ(1, t->rows[0].cellCount);
        EXPECT_EQ(3600, t->rows[0].cells[0].preferredWidth);
    }
    {
        SCOPED_TRACE("a vertical merge below its restart");
        TableRun run;
        Tap top = Columns({0, 1440});
        // 0x60 is the continuation bit 0x20 together with 0x40, which marks a restart; the row
        // below has 0x20 alone and so joins this cell.
        top.rgtc[0].flags = 0x60;
        Tap below = Columns({0, 1440});
        below.rgtc[0].flags = 0x20;
        run.Row({L"top"}, top);
        run.Row({L"gone"}, below);
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        EXPECT_TRUE(t->rows[0].cells[0].flags & kCellMergeOrigin);
        EXPECT_EQ(0, t->rows[0].cells[0].link);
        EXPECT_TRUE(t->rows[1].cells[0].flags & kCellMerged);
        // The continuing cell has no story, so the text "gone" is not kept in it.
        EXPECT_EQ(nullptr, t->rows[1].cells[0].story);
    }
    {
        // A positive height is a least one around the cells' largest top and
        // bottom margins, a negative one exact with the bottom margin, 0
        // automatic (poi_header_image's header row is stored as -792).
        SCOPED_TRACE("row heights by their sign");
        struct Case {
            int16_t dyaRowHeight;
            uint16_t rule;
            int16_t height;
        };
        // Twips to 1/1200 inch: 600 gives 500, plus 50 for the top margin and 100 for the bottom,
        // 650. For -792 it is 660 plus the bottom 100, 760. Zero stays 0, with no margins added.
        const Case cases[] = {{600, kRowHeightAtLeast, 650}, {-792, kRowHeightExactly, 760}, {0, kRowHeightAuto, 0}};
        TableRun run;
        for (const Case& c : cases) {
            Tap tap = Columns({0, 1440, 2880});
            // Entries left at 0xFFFF add nothing to the expected heights, so only the three
            // margins set below take part.
            for (uint16_t& m : tap.dxaCellMarginDefault) m = 0xFFFF;
            for (int a = 0; a < 2; ++a)
                for (uint16_t& m : tap.rgdxaCellMargin[a]) m = 0xFFFF;
            tap.dxaCellMarginDefault[1] = 60;
            tap.dxaCellMarginDefault[3] = 48;
            // The second cell's bottom margin of 120 wins over the row's default of 48, so the
            // bottom counts as 100 and not 40.
            tap.rgdxaCellMargin[1][3] = 120;  // the larger bottom margin
            tap.dyaRowHeight = c.dyaRowHeight;
            run.Row({L"a", L"b"}, tap);
        }
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        ASSERT_EQ(3, t->rowCount);
        for (int r = 0; r < 3; ++r) {
            // All the rows went into one table in the order of the cases, so row r belongs to case
            // r.
            SCOPED_TRACE(cases[r].dyaRowHeight);
            EXPECT_EQ(cases[r].rule, t->rows[r].flags & kRowHeightRuleMask);
            EXPECT_EQ(cases[r].height, t->rows[r].specifiedHeight);
        }
    }
}

// Three cells are handed over with each damaged set of properties, and three must come out: the
// cell marks decide how many there are when the stored count or merge flags make no sense.
TEST(WordTables, DamagedRowPropertiesReadAsFarAsTheyGo) {
    struct Case {
        const char* name;
        void (*damage)(Tap* tap);
        int cells;
    };
    const Case cases[] = {
        {"itcMac 65", [](Tap* tap) { tap->itcMac = 65; }, 3},
        {"boundaries descending", [](Tap* tap) { tap->rgdxaCenter[1] = 4000; tap->rgdxaCenter[2] = 100; }, 3},
        {"a whole row of merge continuations",
         [](Tap* tap) { for (int i = 0; i < 3; ++i) tap->rgtc[i].flags = 0x02; }, 3},
        {"no cells described", [](Tap* tap) { tap->itcMac = 0; }, 3},
        {"negative cell count", [](Tap* tap) { tap->itcMac = -5; }, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun run;
        // Built anew for each case, so one case's damage does not carry over into the next.
        Tap tap = Columns({0, 1440, 2880, 4320});
        c.damage(&tap);
        run.Row({L"a", L"b", L"c"}, tap);
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        ASSERT_EQ(1, t->rowCount);
        EXPECT_EQ(c.cells, t->rows[0].cellCount);
        // With boundaries 0, 4000, 100, 4320 a plain subtraction would make the second cell -3900
        // wide; no width may come out negative.
        for (int i = 0; i < t->rows[0].cellCount; ++i) EXPECT_GE(t->rows[0].cells[i].width, 0);
    }
    {
        SCOPED_TRACE("cells after the last row end close the table as a row");
        TableRun run;
        run.Row({L"a"}, Columns({0, 1440}));
        Pap cell;
        cell.fInTable = 1;
        cell.itap = 1;
        std::vector<uint16_t> units = {'b'};
        AppendImportText(&run.im, units.data(), 1);
        // Sends the cell mark directly, because Row would also send a row end. Finish then meets
        // an open row and must close it, giving two rows.
        ASSERT_EQ(1, ImportCellMark(&run.im, 0, 0, &cell));
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        EXPECT_EQ(2, t->rowCount);
    }
}

// Checks the paragraph that holds the table: its alignment and indents come from the row's jc, gap
// and left edge, not from the paragraph format in force before. Alignment values differ between
// the two sides: jc 1 becomes 2 for centred, and jc 2 becomes 1 for right.
TEST(WordTables, ObjectParagraphTakesTheTablesPlace) {
    struct Case {
        const char* name;
        int16_t jc, gap, left;
        uint16_t align;
        int16_t leftIndent;
        uint8_t rightToLeft = 0;
        int16_t rightIndent = -120;
    };
    const Case cases[] = {
        {"centred: indents out by half the gap", 1, 144, 0, 2, -120},
        {"right aligned", 2, 144, 0, 1, -120},
        {"left: the table's edge left of the paragraph's indent", 0, 0, -720, 0, -600},
        {"left: a table indented further than the paragraph stays indented", 0, 0, 1440, 0, 1200},
        // A right-to-left table aligned right starts at the right margin
        // and takes its indent from there.
        {"right to left, right aligned: indented from the right", 2, 144, 720, 1, -120, 1, 600},
        {"right to left, centred", 1, 144, 720, 2, -120, 1, -120},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TableRun run;
        // The paragraph before the table is indented and spaced.
        ParaFormat f = run.doc->paraFormats.items[0];
        f.leftIndent = 600;
        f.spaceBefore = 240;
        const int indented = FindOrAddParaFormat(run.doc.get(), &f, 0);
        ASSERT_GE(indented, 0);
        // The importer must have this format before the row arrives, so that the table's paragraph
        // starts out from an indented and spaced one.
        run.im.currentParaFormat = indented;
        // The sum is an int, and a braced list does not allow narrowing to int16_t without the
        // cast. Adding to c.left keeps the column 1440 wide wherever it starts.
        Tap tap = Columns({c.left, int16_t(c.left + 1440)});
        tap.jc = c.jc;
        tap.dxaGapHalf = c.gap;
        tap.fBiDi = c.rightToLeft;
        run.Row({L"a"}, tap);
        run.Finish();
        const ParaFormat& got = run.doc->paraFormats.items[run.im.lastParagraph->paraFormat];
        EXPECT_EQ(c.align, got.flags & 3);
        EXPECT_EQ(c.leftIndent, got.leftIndent);
        // Left-aligned cases leave the right indent unchecked, so the default of -120 in their
        // table entries says nothing about them.
        if (c.align) {
            EXPECT_EQ(c.rightIndent, got.rightIndent);
        }
        EXPECT_EQ(0, got.spaceBefore);
        // The paragraph format it came from is unchanged.
        EXPECT_EQ(600, run.doc->paraFormats.items[indented].leftIndent);
    }
}

// Rows of one table that start at different left edges each keep theirs:
// the table stands at the leftmost, and a row further in has its first
// cell that far from it.
TEST(WordTables, RowsKeepTheirOwnLeftEdges) {
    TableRun run;
    run.Row({L"a", L"b"}, Columns({720, 2160, 3600}));
    run.Row({L"c"}, Columns({2160, 3600}));
    const Table* t = run.Finish();
    ASSERT_NE(nullptr, t);
    ASSERT_EQ(2, t->rowCount);
    // The leftmost edge, 720 twips, becomes the paragraph's indent of 600, and cell positions
    // count from there. The second row starts at 2160, which is 1800, so its first cell stands at
    // 1200.
    EXPECT_EQ(600, run.doc->paraFormats.items[run.im.lastParagraph->paraFormat].leftIndent);
    EXPECT_EQ(0, t->rows[0].cells[0].x);
    EXPECT_EQ(1200, t->rows[0].cells[1].x);
    EXPECT_EQ(1200, t->rows[1].cells[0].x);
    EXPECT_EQ(1200, t->rows[1].cells[0].width);
}

// Tracked changes of rows become object revisions, oldest first, each
// holding the table as it was before its change: a property change of row
// 1 (its old height exact), then row 2 inserted, then row 3 deleted (it
// leaves the table; the newest revision keeps it).
TEST(WordTables, RowRevisionsKeepEarlierTables) {
    ShippedTexts texts;  // the object labels
    TableRun run;
    Document* doc = run.doc.get();
    auto on = [](uint8_t day) {
        Dttm d;
        d.yr = 100;  // 2000
        d.mon = 3;
        d.dom = day;
        d.hr = 12;
        return d;
    };
    Tap changed = Columns({0, 1440});
    changed.fPropRMark = 1;
    changed.dttmPropRMark = on(1);
    Tap old = Columns({0, 1440});
    old.dyaRowHeight = -720;
    // The earlier properties hang on the row's current ones. Only they have the height of -720, so
    // an exact first row shows that a kept table was built from them.
    changed.tapOld = std::make_shared<Tap>(old);
    Tap inserted = Columns({0, 1440});
    inserted.fRMark = 1;
    inserted.dttmRMark = on(2);
    Tap deleted = Columns({0, 1440});
    deleted.fRMarkDel = 1;
    deleted.dttmRMarkDel = on(3);
    run.Row({L"a"}, changed);
    run.Row({L"b"}, inserted);
    run.Row({L"c"}, deleted);
    const Table* t = run.Finish();
    ASSERT_NE(nullptr, t);
    // The table itself shows the state after all three changes: b is in and c is gone.
    EXPECT_EQ(L"[a][b]", DescribeTable(doc, t, false));
    EXPECT_EQ(kRowHeightAuto, t->rows[0].flags & kRowHeightAuto);
    const InlineObject* object = static_cast<const InlineObject*>(t->owner);
    ASSERT_NE(nullptr, object);
    struct Expected {
        const wchar_t* table;
        bool firstRowExact;
    };
    // Listed from the newest revision back: before the deletion all three rows, before the
    // insertion no b, and before the property change also the old height of row 1.
    const Expected chain[] = {{L"[a][b][c]", false}, {L"[a][c]", false}, {L"[a][c]", true}};
    // Naming the table names the copies its revisions keep.
    ASSERT_EQ(1, EnsureUniqueObjectNames(&run.im));
    // A name that is not empty gives the comparison with the kept copies' names something to
    // match.
    ASSERT_NE(0, object->name[0]);
    int index = object->revision;
    // Starts at the largest value so the first revision passes; after that each one must be
    // strictly older than the one before.
    int32_t previousTime = 0x7FFFFFFF;
    for (const Expected& e : chain) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(e.table)));
        const Revision* r = GetRevision(doc, index);
        ASSERT_NE(nullptr, r);
        EXPECT_EQ(kRevisionObject, r->type);
        EXPECT_LT(r->time, previousTime);
        previousTime = r->time;
        const auto* kept = static_cast<const TableObject*>(r->keptValue);
        ASSERT_NE(nullptr, kept);
        EXPECT_EQ(e.table, DescribeTable(doc, kept->table, false));
        EXPECT_EQ(std::wstring(object->name), std::wstring(kept->name));
        EXPECT_EQ(object->anchorParagraph, kept->anchorParagraph);
        EXPECT_EQ(e.firstRowExact, (kept->table->rows[0].flags & kRowHeightExactly) != 0);
        if (e.firstRowExact) {
            // The stored -720 twips are an exact height of 600; no cell margins are set here to
            // add to it.
            EXPECT_EQ(600, kept->table->rows[0].height);
        }
        index = r->olderRevision;
    }
    // An index of 0 ends the chain, so there are exactly the three revisions expected and none
    // older.
    EXPECT_EQ(0, index);
}

// A row change no revision of the table can keep marks the table's
// paragraph: text and mark inserted or deleted.
TEST(WordTables, UnkeptRowChangeMarksTheTableParagraph) {
    Dttm dated;
    dated.yr = 100;
    dated.mon = 3;
    dated.dom = 4;
    struct Case {
        const char* what;
        bool inserted, deleted, dated, allRows;
        int tableRevision;  // the table keeps an object revision
    } cases[] = {
        {"inserted row without a date", true, false, false, false, 0},
        {"deleted row without a date", false, true, false, false, 0},
        {"every row deleted", false, true, true, true, 0},
        {"dated insertion is the table's own", true, false, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TableRun run;
        Document* doc = run.doc.get();
        Tap plain = Columns({0, 1440});
        Tap marked = Columns({0, 1440});
        marked.fRMark = c.inserted;
        marked.fRMarkDel = c.deleted;
        // Both dates are filled in, so the one that belongs to whichever flag the case sets is
        // there. Without them the flag stands alone, as in the first two cases.
        if (c.dated) marked.dttmRMark = marked.dttmRMarkDel = dated;
        // Only the case with every row deleted marks the first row too; the others keep one plain
        // row beside the marked one.
        run.Row({L"a"}, c.allRows ? marked : plain);
        run.Row({L"b"}, marked);
        const Table* t = run.Finish();
        ASSERT_NE(nullptr, t);
        const InlineObject* object = static_cast<const InlineObject*>(t->owner);
        ASSERT_NE(nullptr, object);
        // Compares presence only, as the index of the revision does not matter here.
        EXPECT_EQ(c.tableRevision != 0, object->revision != 0);
        const ParaFormat& pf = doc->paraFormats.items[run.im.lastParagraph->paraFormat];
        // The paragraph mark's character format is used as an index in the next line, so it must
        // exist.
        ASSERT_GE(pf.markFormat, 0);
        const CharFormat& cf = doc->charFormats.items[pf.markFormat];
        const bool marks = !c.tableRevision;
        const int textIndex = c.deleted ? cf.deletionRevision : cf.insertionRevision;
        const int markIndex = c.deleted ? pf.breakDeletionRevision : pf.breakInsertionRevision;
        // Text and mark go together: both have a revision when the table keeps none, and neither
        // has one when it does.
        ASSERT_EQ(marks, textIndex > 0);
        ASSERT_EQ(marks, markIndex > 0);
        // With no revisions on the paragraph there is nothing to look up, and index 0 stands for
        // none.
        if (!marks) continue;
        const Revision* text = GetRevision(doc, textIndex);
        const Revision* mark = GetRevision(doc, markIndex);
        ASSERT_NE(nullptr, text);
        ASSERT_NE(nullptr, mark);
        EXPECT_EQ(c.deleted ? kRevisionDeletedText : kRevisionInsertedText, text->type);
        EXPECT_EQ(c.deleted ? kRevisionDeletedBreak : kRevisionInsertedBreak, mark->type);
        // An undated change still gets its revisions, but with no positive time.
        EXPECT_EQ(c.dated, text->time > 0);
        EXPECT_EQ(text->time, mark->time);
        // The other kind of change stays off.
        EXPECT_EQ(0, c.deleted ? cf.insertionRevision : cf.deletionRevision);
    }
}
