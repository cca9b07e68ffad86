// Heading styles of new documents and on demand, promote/demote with undo,
// and the outline words of documents built in code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/font_table.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_records.h"
#include "docstruct/revision_review.h"
#include "docstruct/revisions.h"
#include "view/outline_view.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/editing_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "view/view_cursor.h"

namespace {

std::wstring FontName(const Document* doc, int index) { return doc->fonts.items[index].name; }

// A body of paragraphs with the given heading levels (0 body text) before
// the closing mark.
void BuildOutline(EditingFixture& f, const std::vector<int>& levels) {
    Paragraph* first = f.doc->body.first;
    for (size_t i = 0; i < levels.size(); ++i) {
        Paragraph* p = AppendTestParagraph(f.doc, &f.doc->body, Units(L"x"));
        if (levels[i]) {
            ASSERT_EQ(SetParagraphOutlineLevel(f.doc, &f.doc->body, p, levels[i]), 1);
        }
    }
    (void)first;
}

std::vector<Paragraph*> Paragraphs(Document* doc) {
    std::vector<Paragraph*> out;
    for (Paragraph* p = doc->body.first; p && p->next; p = p->next) out.push_back(p);
    return out;
}

// "level/depth" with h for hidden, e for expanded, f for first line only.
std::vector<std::string> Words(Document* doc, size_t skip) {
    std::vector<std::string> out;
    auto all = Paragraphs(doc);
    for (size_t i = skip; i < all.size(); ++i) {
        const Paragraph* p = all[i];
        std::string s = std::to_string(OutlineLevel(p)) + "/" + std::to_string(OutlineDepth(p));
        if (p->outlineWord & kOutlineHidden) s += "h";
        if (p->outlineWord & kOutlineExpanded) s += "e";
        if (p->outlineWord & kOutlineFirstLineOnly) s += "f";
        out.push_back(s);
    }
    return out;
}

using W = std::vector<std::string>;

}  // namespace

TEST(HeadingStyles, NewDocumentHasThreeAndFurtherLevelsFollowTheTable) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    EditingFixture f;
    Document* doc = f.doc;
    ASSERT_EQ(doc->paraStyles.count, 4);
    EXPECT_EQ(FindParagraphStyle(doc, L"Heading 4"), -1);
    ASSERT_EQ(ApplyHeadingStyle(f.view, 5), 1);  // makes 4 and 5 on the way
    struct Row {
        int level;
        int16_t size;
        uint16_t shortcut;
    } rows[] = {{1, 300, 0x431}, {2, 267, 0x432}, {3, 233, 0x433}, {4, 200, 0x434}, {5, 167, 0x435}, {7, 167, 0x435}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.level);
        const int index = GetHeadingStyle(doc, r.level);
        ASSERT_GT(index, 0);
        const ParagraphStyle& s = doc->paraStyles.items[index];
        EXPECT_EQ(std::wstring(s.name), L"Heading " + std::to_wstring(r.level));
        EXPECT_EQ(s.shortcutKey, r.shortcut);
        const ParaFormat& pf = doc->paraFormats.items[s.paraFormat];
        EXPECT_EQ(pf.outlineLevel, r.level);
        EXPECT_EQ(pf.paraStyle, index);
        const CharFormat& cf = doc->charFormats.items[pf.markFormat];
        EXPECT_EQ(cf.westernSize, r.size);
        EXPECT_EQ(cf.asianSize, r.size);
        EXPECT_EQ(cf.attrFlags & 0x0F, 7);  // bold
        EXPECT_EQ(FontName(doc, cf.westernFont), L"Arial");
        EXPECT_EQ(FontName(doc, cf.asianFont), L"SimSun");
        EXPECT_EQ(FontName(doc, cf.complexFont), L"Arial");
        // Based on the level above.
        if (r.level > 1 && r.level <= 5) {
            EXPECT_EQ(s.baseStyle, GetHeadingStyle(doc, r.level - 1));
        }
    }
    EXPECT_EQ(GetHeadingStyle(doc, 0), 0);
    // The selection took level 5.
    EXPECT_EQ(doc->paraFormats.items[f.view->cursor.pos.paragraph->paraFormat].outlineLevel, 5);
}

TEST(HeadingStyles, OutlineWordsLevelsShownExpandCollapseAndFirstLine) {
    ShippedTexts texts;
    EditingFixture f;
    Document* doc = f.doc;
    // The fixture's first paragraph is body text before the headings.
    BuildOutline(f, {1, 0, 2, 0, 3, 0, 1, 0});
    ComputeOutlineLevels(doc);
    EXPECT_EQ(Words(doc, 1), (W{"1/1", "0/2", "2/2", "0/3", "3/3", "0/4", "1/1", "0/2"}));
    ShowOutlineLevels(doc, 2);
    EXPECT_EQ(Words(doc, 1), (W{"1/1e", "0/2", "2/2", "0/3h", "3/3h", "0/4h", "1/1e", "0/2"}));
    ShowOutlineLevels(doc, 0);  // all nine
    EXPECT_EQ(doc->outlineLevelsShown, 0);
    EXPECT_EQ(Words(doc, 1), (W{"1/1e", "0/2", "2/2e", "0/3", "3/3e", "0/4", "1/1e", "0/2"}));
    auto p = Paragraphs(doc);
    // Collapsing the first heading hides its whole subtree, up to the next
    // level 1; hidden headings keep their expanded mark.
    CollapseRange(p[1], p[1]);
    EXPECT_EQ(Words(doc, 1), (W{"1/1", "0/2h", "2/2he", "0/3h", "3/3he", "0/4h", "1/1e", "0/2"}));
    EXPECT_EQ(SkipSubtree(p[1]), p[6]);
    ExpandRange(p[1], p[1]);
    EXPECT_EQ(Words(doc, 1), (W{"1/1e", "0/2", "2/2e", "0/3", "3/3e", "0/4", "1/1e", "0/2"}));
    ToggleFirstLineOnly(doc);
    EXPECT_TRUE(doc->optionsB & kDocOutlineFirstLineOnly);
    EXPECT_EQ(Words(doc, 1), (W{"1/1e", "0/2f", "2/2e", "0/3f", "3/3e", "0/4f", "1/1e", "0/2f"}));
    ToggleFirstLineOnly(doc);
    EXPECT_EQ(Words(doc, 1)[1], "0/2");
    EXPECT_EQ(GetParagraphSpacingFactor(doc, p[3]), 600);
    p[0]->outlineWord = 0;
    EXPECT_EQ(GetParagraphSpacingFactor(doc, p[0]), 2 * 300);
}

TEST(HeadingStyles, PromoteDemoteAndBodyTextWithUndo) {
    ShippedTexts texts;
    EditingFixture f;
    Document* doc = f.doc;
    BuildOutline(f, {1, 9, 0, 2});
    ComputeOutlineLevels(doc);
    auto p = Paragraphs(doc);
    auto select = [&](int first, int last) {
        TextPosition a{p[first], 0, 0, 0}, b{p[last], 1, 0, 0};
        SetViewCursorSimple(f.view, &doc->body, &a, &b);
    };
    auto levels = [&] {
        std::vector<int> out;
        for (size_t i = 1; i < p.size(); ++i) out.push_back(doc->paraFormats.items[p[i]->paraFormat].outlineLevel);
        return out;
    };
    struct Case {
        int command, first, last;
        std::vector<int> after;
    } cases[] = {
        {7736, 1, 1, {1, 9, 0, 2}},  // level 1 stays
        {7737, 2, 2, {1, 9, 0, 2}},  // level 9 stays
        {7737, 1, 4, {2, 9, 0, 3}},  // body text untouched
        {7736, 1, 4, {1, 8, 0, 2}},
        {7738, 4, 4, {1, 8, 0, 0}},
        {7736, 3, 4, {1, 8, 9, 9}},  // no heading met: body text becomes headings of its depth
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        const std::vector<int> before = levels();
        select(c.first, c.last);
        ASSERT_EQ(RunOutlineCommand(f.view, c.command), 1);
        EXPECT_EQ(levels(), c.after);
        if (c.after != before) {
            ASSERT_EQ(RunUndoRedo(f.view, 1), 1);
            EXPECT_EQ(levels(), before);
            ASSERT_EQ(RunUndoRedo(f.view, 0), 1);
            EXPECT_EQ(levels(), c.after);
        }
    }
}

// A heading made with the heading-style command folds at once: its levels
// are computed when it is made.
TEST(HeadingStyles, AHeadingMadeByItsCommandFoldsAtOnce) {
    ShippedTexts texts;
    EditingFixture f;
    Document* doc = f.doc;
    BuildOutline(f, {0, 0, 0});
    ComputeOutlineLevels(doc);
    auto p = Paragraphs(doc);
    TextPosition at{p[1], 0, 0, 0};
    SetViewCursorSimple(f.view, &doc->body, &at, &at);
    ASSERT_EQ(RunOutlineCommand(f.view, 5926), 1);  // heading 1
    EXPECT_EQ(Words(doc, 1), (W{"1/1", "0/2", "0/2"}));
    SetViewCursorSimple(f.view, &doc->body, &at, &at);
    ASSERT_EQ(ToggleOutlineExpansion(f.view), 1);
    EXPECT_EQ(Words(doc, 1), (W{"1/1", "0/2h", "0/2h"})) << "the new heading's text folds away";
    ASSERT_EQ(ToggleOutlineExpansion(f.view), 1);
    EXPECT_EQ(Words(doc, 2), (W{"0/2", "0/2"}));
}

// After the outline hides paragraphs or cuts body text to its first line,
// cursor and anchor leave them: out of a hidden paragraph to the end of the
// shown line before it, out of a cut paragraph to its start; with nothing
// shown the caret goes.
TEST(HeadingStyles, CursorLeavesParagraphsTheOutlineHides) {
    ShippedTexts texts;
    EditingFixture f;
    Document* doc = f.doc;
    BuildOutline(f, {1, 0, 2, 0, 1, 0});
    ComputeOutlineLevels(doc);
    auto p = Paragraphs(doc);
    auto at = [](Paragraph* para, uint16_t offset) { return TextPosition{para, offset, 0, offset}; };
    const struct {
        int command;
        int cursor, anchor;  // paragraphs of cursor and anchor, at offset 1
        int cursorTo, anchorTo;
        int cursorOffset;  // -1: the end of the paragraph
    } cases[] = {
        {7741, 4, 4, 1, 1, -1},  // level 2 body text, hidden: the end of the heading above
        {7741, 3, 1, 1, 1, -1},  // a selection from the heading into its hidden subtree
        {7750, 4, 4, 4, 4, 1},   // everything shown: nothing moves
        {7751, 4, 4, 4, 4, 0},   // first lines only: to the paragraph's start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ShowOutlineLevels(doc, 0);
        if (doc->optionsB & kDocOutlineFirstLineOnly) ToggleFirstLineOnly(doc);
        TextPosition cursor = at(p[c.cursor], 1), anchor = at(p[c.anchor], 1);
        ASSERT_EQ(SetViewCursorSimple(f.view, &doc->body, &cursor, &anchor), 1);
        ASSERT_EQ(RunOutlineCommand(f.view, c.command), 1);
        EXPECT_EQ(f.view->cursor.pos.paragraph, p[c.cursorTo]);
        EXPECT_EQ(f.view->anchor.pos.paragraph, p[c.anchorTo]);
        const Paragraph* to = p[c.cursorTo];
        const int end = to->runCount ? to->runs[to->runCount - 1].offset + to->runs[to->runCount - 1].length : 0;
        EXPECT_EQ(f.view->cursor.pos.offset, c.cursorOffset < 0 ? end : c.cursorOffset);
    }
    // Toggling at the cursor: collapse while the subtree shows, then expand.
    ToggleFirstLineOnly(doc);  // off again
    ShowOutlineLevels(doc, 0);
    TextPosition heading = at(p[1], 0);
    ASSERT_EQ(SetViewCursorSimple(f.view, &doc->body, &heading, &heading), 1);
    ASSERT_EQ(ToggleOutlineExpansion(f.view), 1);
    EXPECT_EQ(Words(doc, 1), (W{"1/1", "0/2h", "2/2he", "0/3h", "1/1e", "0/2"}));
    ASSERT_EQ(ToggleOutlineExpansion(f.view), 1);
    EXPECT_EQ(Words(doc, 1), (W{"1/1e", "0/2", "2/2e", "0/3", "1/1e", "0/2"}));
    // Nothing shown at all.
    for (Paragraph* q = doc->body.first; q; q = q->next) q->outlineWord |= kOutlineHidden;
    AdjustCursorAfterOutlineChange(f.view);
    EXPECT_EQ(f.view->caretShown, 0);
    EXPECT_EQ(f.view->cursorKind, kCursorNone);
    EXPECT_EQ(f.view->story, nullptr);
}

// While the document tracks changes, a new heading level is a paragraph
// format change: its revision keeps the format from before, and rejecting
// it gives the paragraph its old level back.
TEST(HeadingStyles, OutlineChangesAreTrackedAndCanBeRejected) {
    ShippedTexts texts;
    EditingFixture f;
    Document* doc = f.doc;
    BuildOutline(f, {1, 0});
    ComputeOutlineLevels(doc);
    auto p = Paragraphs(doc);
    const uint16_t before = p[1]->paraFormat;
    doc->tracking.trackChanges = 1;
    TextPosition a{p[1], 0, 0, 0};
    ASSERT_EQ(SetViewCursorSimple(f.view, &doc->body, &a, &a), 1);
    ASSERT_EQ(RunOutlineCommand(f.view, 7737), 1);  // demote: level 2
    const ParaFormat& now = doc->paraFormats.items[p[1]->paraFormat];
    EXPECT_EQ(now.outlineLevel, 2);
    const Revision* r = GetRevision(doc, now.formatRevision);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, kRevisionParaFormat);
    EXPECT_EQ(GetKeptFormatIndex(r), before);
    // A second change in the same cycle keeps the first format.
    ASSERT_EQ(RunOutlineCommand(f.view, 7737), 1);
    EXPECT_EQ(GetKeptFormatIndex(GetRevision(doc, doc->paraFormats.items[p[1]->paraFormat].formatRevision)), before);
    TextPosition from{p[1], 0, 0, 0}, to{p[2], 0, 0, 0};
    ASSERT_EQ(RejectRevisionsInRange(f.view, &doc->body, &from, &to, 0), 1);
    EXPECT_EQ(doc->paraFormats.items[p[1]->paraFormat].outlineLevel, 1);
    doc->tracking.trackChanges = 0;
}
