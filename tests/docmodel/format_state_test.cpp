/*
 * Tests what the view reports about formatting at a caret or across a selection, and how such a
 * state is copied, freed and turned back into table entries. Documents are built by appending
 * paragraphs whose formats WithBorder has interned; then a cursor is placed and the result read.
 * At a caret the values are those of the one paragraph, while over a selection a field that
 * differs between paragraphs comes back as not set.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_state.h"
#include "docmodel/format_tables.h"
#include "docmodel/paragraph_index.h"
#include "docmodel/story.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "view/view_cursor.h"

namespace {

// Starts from entry 0 in both tables, so two results differ only in top width and indent. The
// border must be interned first, because the paragraph format stores its index.
int WithBorder(Document* doc, int top, int indent) {
    BorderFormat b = doc->borderFormats.items[0];
    b.borders.top.type = 1;
    b.borders.top.width = int16_t(top);
    const int border = FindOrAddBorderFormat(doc, &b);
    ParaFormat pf = doc->paraFormats.items[0];
    pf.borderFormat = int16_t(border);
    pf.leftIndent = int16_t(indent);
    return FindOrAddParaFormat(doc, &pf, 0);
}

}  // namespace

TEST(FormatState, CaretGivesTheParagraphsEntries) {
    EditingFixture f;
    Document* doc = f.doc;
    const int format = WithBorder(doc, 20, 300);
    AppendTestParagraph(doc, &doc->body, Units(L"text"), format);
    f.Place(1, 2);
    FormatState state;
    ASSERT_EQ(GetFormatStateAtSelection(f.view, &state, kWantAll), 1);
    EXPECT_EQ(state.para.leftIndent, 300);
    EXPECT_EQ(std::memcmp(&state.border, &doc->borderFormats.items[doc->paraFormats.items[format].borderFormat],
                          sizeof(BorderFormat)),
              0);
    EXPECT_EQ(std::memcmp(&state.chars, &doc->charFormats.items[doc->paraFormats.items[format].markFormat],
                          sizeof(CharFormat)),
              0);
    EXPECT_EQ(state.outlineState, 0);
    // Interning the state again names the same entries.
    ParaFormat resolved;
    ASSERT_EQ(ResolveFormatStateParaFormat(doc, &state, &resolved), 1);
    EXPECT_EQ(resolved.borderFormat, doc->paraFormats.items[format].borderFormat);
    FreeFormatState(&state);
}

TEST(FormatState, SelectionMergesBordersAndLeavesOutAParagraphAtItsStart) {
    EditingFixture f;
    Document* doc = f.doc;
    AppendTestParagraph(doc, &doc->body, Units(L"one"), WithBorder(doc, 20, 300));
    AppendTestParagraph(doc, &doc->body, Units(L"two"), WithBorder(doc, 40, 300));
    AppendTestParagraph(doc, &doc->body, Units(L"three"), WithBorder(doc, 40, 900));
    // The selection runs from offset 1 of the first added paragraph to offset 0 of the third, so
    // end is the first paragraph left out, not the last one taken in.
    TextPosition a{ParagraphAtIndex(&doc->body, 1), 1, 0, 0};
    TextPosition b{ParagraphAtIndex(&doc->body, 3), 0, 0, 0};
    SetViewCursorSimple(f.view, &doc->body, &b, &a);
    Paragraph *start, *end;
    GetSelectedParagraphRange(f.view, &start, &end);
    EXPECT_EQ(start, ParagraphAtIndex(&doc->body, 1));
    EXPECT_EQ(end, ParagraphAtIndex(&doc->body, 3));
    BorderFormat border;
    ASSERT_EQ(GetCommonBorderFormatAtSelection(f.view, &border), 1);
    EXPECT_EQ(border.borders.top.type, 1);
    // Widths 20 and 40 differ, so the merged width is not set; both types are 1 and survive.
    EXPECT_EQ(border.borders.top.width, kNotSet16);

    // The outline mark: set on the first paragraph, cleared on all.
    ASSERT_EQ(SetParagraphMarkState(f.view, 1), 1);
    EXPECT_TRUE(start->flags & kParaOutlineMark);
    Story* story;
    Paragraph* para;
    int32_t mark;
    GetParagraphMarkState(f.view, &story, &para, &mark);
    EXPECT_EQ(mark, 1);
    SetParagraphMarkState(f.view, 0);
    GetParagraphMarkState(f.view, &story, &para, &mark);
    EXPECT_EQ(mark, 0);
}

TEST(FormatState, CopiesOwnTheirTabBlocksAndAttributeSetsFillUnsetFields) {
    FormatState a;
    InitFormatState(nullptr, &a);
    static const int32_t removals[] = {120, 240, -0x8000};
    a.tabRemovals = const_cast<int32_t*>(removals);
    // The list ends at -0x8000, which is copied too. Only b is freed, since a points at a static
    // array.
    FormatState b;
    CopyFormatState(&b, &a);
    ASSERT_NE(b.tabRemovals, nullptr);
    EXPECT_NE(b.tabRemovals, a.tabRemovals);
    EXPECT_EQ(b.tabRemovals[1], 240);
    EXPECT_EQ(b.tabRemovals[2], -0x8000);
    FreeFormatState(&b);
    EXPECT_EQ(b.tabRemovals, nullptr);

    CharAttributeSet set;
    InitCharAttributeSet(&set);
    set.fields[2] = 200;  // Western size
    set.attrFlags = kCharItalic;
    CharFormat f;
    InitCharFormat(&f);
    f.westernFont = 3;
    // Only fields that the set holds are written: the size becomes 200, the font stays 3. A mask
    // of 0 afterwards means that no attribute flag is left undecided.
    MergeAttributeSetIntoCharFormat(&set, &f);
    EXPECT_EQ(f.westernSize, 200);
    EXPECT_EQ(f.westernFont, 3);
    EXPECT_TRUE(f.attrFlags & kCharItalic);
    EXPECT_EQ(f.attrMask, 0);
}
