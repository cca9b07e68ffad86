// Formatting the selection, checked on the text stream: where format
// instructions are inserted and removed, which paragraphs change their
// base format, undo, the pending format at a caret, tables inside the
// range, tracked changes, the common (undetermined) format and the strip
// states sent from it; and the page format of the selection.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <string>
#include <vector>

#include "docmodel/char_format.h"
#include "docmodel/cursor_editing.h"
#include "docmodel/document.h"
#include "docmodel/editing_primitives.h"
#include "docmodel/font_table.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docmodel/styles.h"
#include "docmodel/text_position.h"
#include "docmodel/undo_records.h"
#include "docstruct/inline_object.h"
#include "docstruct/revisions.h"
#include "docstruct/table.h"
#include "graphics/colours.h"
#include "controls/frame_strips.h"
#include "services/language_file.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/shell_language_builder.h"
#include "tests/view/clip_test_support.h"
#include "tests/view/view_window_fixture.h"
#include "view/clipboard_state.h"
#include "view/format_by_name.h"
#include "view/format_copy.h"
#include "view/view_hover.h"
#include "view/view_messages.h"
#include "view/view_mouse_text.h"
#include "view/format_cursor.h"
#include "view/format_selection.h"
#include "docstruct/hyperlink_table.h"
#include "docmodel/page_formats.h"
#include "view/selection_formats.h"
#include "view/selection_page_format.h"
#include "view/view_cursor.h"
#include "view/view_messages.h"
#include "view/view_record.h"
#include "view/view_strip_states.h"

namespace {

bool Bold(const CharFormat& f) { return (f.attrFlags & kCharWeightBits) == kWeightBold; }

// One letter per character: B bold, . not.
std::string Weights(Document* doc, Paragraph* p) {
    std::string s;
    for (int i = 0; i < p->length;) {
        const int n = EscapeUnitsAt(p->text, i);
        if (p->text[i] > 4) {
            CharFormat f;
            GetCharFormatAt(doc, p, i, &f);
            s += Bold(f) ? 'B' : '.';
        }
        i += n > 0 ? n : 1;
    }
    return s;
}

// The character indices before which format instructions stand.
std::vector<int> InstructionPlaces(const Paragraph* p) {
    std::vector<int> places;
    int chars = 0;
    bool inRun = false;
    for (int i = 0; i < p->length;) {
        const int n = EscapeUnitsAt(p->text, i);
        if (p->text[i] == kEscFormat) {
            if (!inRun) places.push_back(chars);
            inRun = true;
        } else {
            inRun = false;
            if (p->text[i] > 4) ++chars;
        }
        i += n > 0 ? n : 1;
    }
    return places;
}

bool MarkBold(Document* doc, Paragraph* p) {
    return Bold(doc->charFormats.items[GetParagraphFormat(doc, p)->markFormat]);
}

// The right edge of the paragraph's first line as laid out.
int LineRightEdge(const Paragraph* p) {
    int edge = 0;
    for (int i = 0; i < p->runCount; ++i) {
        if (i > 0 && (p->runs[i].flags & kRunLineStart)) break;
        edge = std::max(edge, p->runs[i].x + p->runs[i].width);
    }
    return edge;
}

bool HasInstruction(const Paragraph* p, int id) {
    for (int i = 0; i + kFormatEscUnits <= p->length;) {
        if (p->text[i] == kEscFormat && p->text[i + 1] == id) return true;
        const int n = EscapeUnitsAt(p->text, i);
        i += n > 0 ? n : 1;
    }
    return false;
}

}  // namespace

TEST(FormatSelection, BoldRewritesInstructionsOnlyWhereTheRangeEnds) {
    const struct {
        const char* what;
        std::vector<const wchar_t*> paragraphs;
        int pa, oa, pb, ob;
        std::vector<std::string> weights;
        std::vector<bool> marks;
        std::vector<std::vector<int>> places;
    } cases[] = {
        {"one word", {L"one two three"}, 0, 4, 0, 7, {"....BBB......"}, {false}, {{4, 7}}},
        {"middle of the first to middle of the third",
         {L"aaaa", L"bbbb", L"cccc"}, 0, 2, 2, 2,
         {"..BB", "BBBB", "BB.."}, {false, true, false}, {{2}, {}, {0, 2}}},
        {"ending at a paragraph end needs no way back", {L"abcd", L"efgh"}, 0, 2, 0, 4,
         {"..BB", "...."}, {false, false}, {{2}, {}}},
        {"a whole paragraph changes its base", {L"abcd", L"efgh"}, 0, 0, 1, 0,
         {"BBBB", "...."}, {true, false}, {{}, {}}},
    };
    for (const auto& c : cases) {
        Document* doc = NewDocument(nullptr, 0);
        for (const wchar_t* p : c.paragraphs) AppendTestParagraph(doc, &doc->body, Units(p));
        DropLeadingEmptyParagraph(doc);
        ViewWindowFixture f(doc, 400, 300);
        UndoHistoryGuard undoGuard{doc};
        View* view = f.view();
        Select(view, Nth(doc, c.pa), c.oa, Nth(doc, c.pb), c.ob);
        std::vector<std::vector<uint16_t>> before;
        for (size_t i = 0; i < c.paragraphs.size(); ++i) before.push_back(ParagraphUnits(Nth(doc, int(i))));
        ASSERT_EQ(ChangeSelectionCharFormat(view, kSetWeight, kWeightBold, 0), 1) << c.what;
        for (size_t i = 0; i < c.paragraphs.size(); ++i) {
            Paragraph* p = Nth(doc, int(i));
            EXPECT_EQ(Weights(doc, p), c.weights[i]) << c.what << " paragraph " << i;
            EXPECT_EQ(MarkBold(doc, p), c.marks[i]) << c.what << " paragraph " << i;
            EXPECT_EQ(InstructionPlaces(p), c.places[i]) << c.what << " paragraph " << i;
        }
        // The selection still covers the same characters.
        TextPosition s, e;
        GetOrderedSelection(view, &s, &e);
        EXPECT_EQ(s.paragraph, Nth(doc, c.pa)) << c.what;
        EXPECT_EQ(e.paragraph, Nth(doc, c.pb)) << c.what;
        // One undo step gives back every unit.
        ASSERT_EQ(RunUndoRedo(view, 1), 1) << c.what;
        for (size_t i = 0; i < c.paragraphs.size(); ++i)
            EXPECT_EQ(ParagraphUnits(Nth(doc, int(i))), before[i]) << c.what << " undo, paragraph " << i;
    }
}

TEST(FormatSelection, SwitchingAnAttributeOffRemovesItsInstructionsOnly) {
    Document* doc = NewDocument(nullptr, 0);
    Paragraph* p = AppendTestParagraph(
        doc, &doc->body,
        Concat({Units(L"ab"), FormatEscape(12, 1), Units(L"cd"), FormatEscape(8, 7), Units(L"ef"),
                FormatEscape(12, 0x8000), Units(L"gh")}));
    DropLeadingEmptyParagraph(doc);
    ViewWindowFixture f(doc, 400, 300);
    UndoHistoryGuard undoGuard{doc};
    Select(f.view(), p, 0, p, p->length);
    ASSERT_EQ(ChangeSelectionCharFormat(f.view(), kSetItalic, 0, 0), 1);
    EXPECT_FALSE(HasInstruction(p, 12));
    EXPECT_TRUE(HasInstruction(p, 8));
    EXPECT_EQ(Weights(doc, p), "....BBBB");
    CharFormat common;
    ASSERT_EQ(GetSelectionCharFormat(f.view(), &common), 1);
    EXPECT_FALSE(common.attrMask & 0x0004) << "italic is now the same everywhere";
    EXPECT_FALSE(common.attrFlags & kCharItalic);
    EXPECT_TRUE(common.attrMask & 0x0001) << "the weight still varies";
}

TEST(FormatSelection, ACaretChangesOnlyThePendingFormat) {
    Document* doc = DocumentOf({L"abc"});
    ViewWindowFixture f(doc, 400, 300);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    Paragraph* p = Nth(doc, 0);
    Select(view, p, 1, p, 1);
    const std::vector<uint16_t> before = ParagraphUnits(p);
    ASSERT_EQ(ChangeSelectionCharFormat(view, kSetWeight, kWeightBold, 0), 1);
    EXPECT_EQ(ParagraphUnits(p), before);
    EXPECT_TRUE(Bold(view->charFormat));

    // Word underline on text without underline brings underline kind 1.
    Select(view, p, 0, p, p->length);
    ASSERT_EQ(ChangeSelectionCharFormat(view, kSetWordUnderline, 1, 0), 1);
    CharFormat c;
    ASSERT_GE(GetCharFormatAt(doc, p, p->length - 1, &c), 0);
    EXPECT_EQ(c.attrFlags & 0x0030, 0x0010);
    EXPECT_TRUE(c.attrFlags & 0x0040);
}

namespace {

// "ab", a table of one row with "c1" and "c2", "de".
struct TableDocument {
    Document* doc = NewDocument(nullptr, 0);
    Story* cells[2] = {};
    TableDocument() {
        AppendTestParagraph(doc, &doc->body, Units(L"ab"));
        auto* t = static_cast<TableObject*>(NewInlineObject(doc, kObjectTable, sizeof(TableObject), kObjectInText));
        t->table = NewTable(doc, 1, 2);
        t->table->kind = kTableOfObject;
        t->table->owner = t;
        for (int c = 0; c < 2; ++c) {
            cells[c] = NewStory(doc, kStoryCell, t->table, 0);
            AppendTestParagraph(doc, cells[c], Units(c ? L"c2" : L"c1"));
            t->table->rows[0].cells[c].flags = kCellHoldsStory;
            t->table->rows[0].cells[c].story = cells[c];
        }
        const uint32_t handle = RegisterObjectHandle(doc, t);
        Paragraph* tp = AppendTestParagraph(doc, &doc->body, Concat({ObjectEscape(handle, 0), ObjectEscape(handle, 1)}));
        tp->flags |= kParaObject;
        AppendTestParagraph(doc, &doc->body, Units(L"de"));
        DropLeadingEmptyParagraph(doc);
    }
};

}  // namespace

// A range over a table formats its cells; the common format of text with
// bold and plain parts leaves the weight undetermined, and the strips get
// each changed state once.
TEST(FormatSelection, TablesInsideTheRangeAndUndeterminedStates) {
    TableDocument t;
    Document* doc = t.doc;
    ViewWindowFixture f(doc, 500, 400);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    view->active = 1;
    Select(view, Nth(doc, 0), 1, Nth(doc, 2), 1);
    ASSERT_EQ(ChangeSelectionCharFormat(view, kSetWeight, kWeightBold, 0), 1);
    EXPECT_EQ(Weights(doc, Nth(doc, 0)), ".B");
    EXPECT_EQ(Weights(doc, Nth(doc, 2)), "B.");
    for (Story* cell : t.cells) EXPECT_EQ(Weights(doc, cell->first->next), "BB");

    Select(view, Nth(doc, 0), 0, Nth(doc, 2), 2);
    CharFormat common;
    ASSERT_EQ(GetSelectionCharFormat(view, &common), 1);
    EXPECT_TRUE(common.attrMask & 0x0001);

    ResetFormatStripCache();
    const int start = FormatStripMessagesSent();
    UpdateCursorFormat(view);
    const int first = FormatStripMessagesSent();
    EXPECT_GT(first, start);
    UpdateCursorFormat(view);
    EXPECT_EQ(FormatStripMessagesSent(), first) << "an unchanged format sends nothing";
    Select(view, Nth(doc, 0), 1, Nth(doc, 0), 2);
    UpdateCursorFormat(view);
    EXPECT_GT(FormatStripMessagesSent(), first) << "bold is now determined";
    ForceFormatCommands();
    const int beforeForce = FormatStripMessagesSent();
    UpdateCursorFormat(view);
    EXPECT_GT(FormatStripMessagesSent(), beforeForce);

    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    // Undo brings back the table's saved copy.
    const Table* table = GetParagraphTable(doc, Nth(doc, 1));
    ASSERT_TRUE(table);
    for (int c = 0; c < 2; ++c) EXPECT_EQ(Weights(doc, table->rows[0].cells[c].story->first->next), "..");
    EXPECT_EQ(Weights(doc, Nth(doc, 0)), "..");
}

// The strips' font and style lists are refilled whenever the status line is
// updated: once the cursor's format is known, the refill shows it again at
// once (a list opened before the next format update had no entry chosen).
TEST(FormatCursor, RefilledStripListsShowTheKnownFormatAgain) {
    Document* doc = DocumentOf({L"abc"});
    ViewWindowFixture f(doc, 400, 300);
    View* view = f.view();
    view->active = 1;
    Select(view, Nth(doc, 0), 1, Nth(doc, 0), 1);
    ResetFormatStripCache();
    UpdateCursorFormat(view);
    UpdateDocumentStrips(doc, view);
    const int afterRefill = FormatStripMessagesSent();
    UpdateCursorFormat(view);
    EXPECT_EQ(FormatStripMessagesSent(), afterRefill) << "the refill left the font to the next format update";
}

TEST(PickScriptVariant, CommonValueOfTheScriptsInUse) {
    const struct {
        int a, b, c, bits, expected;
    } cases[] = {
        {1, 0, 0, 1, 1}, {1, 0, 0, 2, 0}, {1, 0, 1, 5, 1}, {1, 0, 0, 3, -1},
        {0, 1, 1, 6, 1}, {1, 1, 1, 7, 1}, {1, 1, 0, 7, -1}, {1, 1, 1, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PickScriptVariantValue(c.a, c.b, c.c, c.bits), c.expected) << c.bits << " " << c.a << c.b << c.c;
}

// Under change tracking the changed text keeps a formatting revision and
// an insertion mark inside the range survives.
TEST(FormatSelection, TrackedFormattingKeepsRevisionMarks) {
    Document* doc = NewDocument(nullptr, 0);
    doc->tracking.trackChanges = 1;
    const int inserted = StampRevision(doc, kRevisionInsertedText, nullptr);
    ASSERT_GT(inserted, 0);
    Paragraph* p = AppendTestParagraph(
        doc, &doc->body,
        Concat({Units(L"ab"), FormatEscape(23, inserted), Units(L"cd"), FormatEscape(23, 0x8000), Units(L"ef")}));
    DropLeadingEmptyParagraph(doc);
    doc->tracking.trackChanges = 1;
    ViewWindowFixture f(doc, 400, 300);
    UndoHistoryGuard undoGuard{doc};
    Select(f.view(), p, 1, p, p->length - 1);
    ASSERT_EQ(ChangeSelectionCharFormat(f.view(), kSetWeight, kWeightBold, 0), 1);
    EXPECT_EQ(Weights(doc, p), ".BBBB.");
    EXPECT_TRUE(HasInstruction(p, 23));
    // "b" was there before: its old look is kept in a formatting revision;
    // "c" was inserted in this editing cycle and stays marked inserted.
    for (int i = 0; i < p->length; ++i) {
        CharFormat c;
        if (p->text[i] == L'b') {
            ASSERT_GE(GetCharFormatAt(doc, p, i, &c), 0);
            EXPECT_NE(c.formatRevision, 0);
        } else if (p->text[i] == L'c') {
            ASSERT_GE(GetCharFormatAt(doc, p, i, &c), 0);
            EXPECT_EQ(c.insertionRevision, inserted);
        }
    }
    doc->tracking.trackChanges = 0;
}

// Scope codes of the selection's page format, and a change of the selected
// text's columns that makes it a section of its own, undone in one step.
TEST(SelectionPageFormat, ScopesAndAChangeOfTheSelectedText) {
    Document* doc = DocumentOf({L"first", L"second", L"third"});
    ViewWindowFixture f(doc, 400, 300);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    Select(view, Nth(doc, 1), 2, Nth(doc, 1), 2);
    PageFormat common;
    int size[2];
    EXPECT_EQ(GetSelectionPageFormat(view, &common, size, 0), 0);
    Select(view, Nth(doc, 1), 0, Nth(doc, 1), 6);
    EXPECT_EQ(GetSelectionPageFormat(view, &common, size, 0), 1);
    EXPECT_EQ(common.columnCount, 1);

    PageFormat change = common;
    change.columnCount = 2;
    ASSERT_EQ(ApplyPageFormatToSelection(view, &change, 1, 0), 1);
    EXPECT_EQ(CountSectionStarts(&doc->body), 3);
    EXPECT_EQ(doc->pageFormats.items[Nth(doc, 1)->pageFormat].columnCount, 2);
    EXPECT_EQ(doc->pageFormats.items[Nth(doc, 2)->pageFormat].columnCount, 1);
    EXPECT_EQ(doc->pageFormats.items[Nth(doc, 0)->pageFormat].columnCount, 1);

    Select(view, Nth(doc, 1), 1, Nth(doc, 1), 1);
    EXPECT_EQ(GetSelectionPageFormat(view, &common, size, 0), 2);
    Select(view, Nth(doc, 0), 1, Nth(doc, 2), 1);
    EXPECT_EQ(GetSelectionPageFormat(view, &common, size, 0), 4);
    EXPECT_TRUE(common.columnCount == kPageFieldNotSet);

    ASSERT_EQ(RunUndoRedo(view, 1), 1);
    EXPECT_EQ(CountSectionStarts(&doc->body), 1);
    EXPECT_EQ((std::vector<std::wstring>{L"first", L"second", L"third"}), StoryTexts(&doc->body));
}

// Bold over everything, then Shift+End on the second line: the selection
// reaches the line's end (the line's runs are those of the new layout), and
// italic then covers the whole line and nothing else. Plain paragraphs, and
// the same letter read from RTF, whose paragraphs carry their own formats.
TEST(FormatSelection, ShiftEndAfterFormattingReachesTheLineEnd) {
    ClipTestLock lock;
    ShippedTexts texts;  // the RTF reader's keyword list
    ASSERT_TRUE(texts.Loaded());
    for (const bool fromRtf : {false, true}) {
        SCOPED_TRACE(fromRtf ? "rtf" : "plain");
        Document* doc = fromRtf ? DocumentOf({L"x"})
                                : DocumentOf({L"Dear reader,", L"this short letter has a few words to format.",
                                              L"Kind regards."});
        ViewWindowFixture f(doc, 900, 560);
        UndoHistoryGuard undoGuard{doc};
        View* view = f.view();
        ASSERT_TRUE(view);
        if (fromRtf) {
            Select(view, Nth(doc, 0), 0, Nth(doc, 0), 1);
            ASSERT_TRUE(PutOutsideData({{RtfClipboardFormat(),
                                         "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}\\fs28 Dear "
                                         "reader,\\par this short letter has a few words to format.\\par Kind "
                                         "regards.\\par}"}}));
            ASSERT_EQ(RunRow(view, 5703), 1);
            ASSERT_GE(StoryTexts(&doc->body).size(), 3u);
        }
        ViewWindowFixture::Pump();
        UpdateWindow(f.inner());
        const int plainEdge = LineRightEdge(Nth(doc, 1));
        ASSERT_EQ(RunRow(view, 5706), 1);  // select all
        ASSERT_EQ(RunRow(view, 5903), 1);  // bold
        // The keys come before any repaint, as typed keys do.
        for (const int key : {VK_HOME | kKeyCtrl, VK_DOWN, VK_END | kKeyShift})
            SendMessageW(f.inner(), kViewMessageKey, 0, LPARAM(uint32_t(key) << 16));
        // The line was measured again in bold, so the selection is painted
        // over the whole of the wider text.
        EXPECT_GT(LineRightEdge(Nth(doc, 1)), plainEdge);
        // Shift+End on a paragraph's last line reaches the next line's
        // start: the line's end is selected.
        ASSERT_EQ(view->cursorKind, kCursorSelection);
        ASSERT_EQ(view->cursor.pos.paragraph, Nth(doc, 2));
        EXPECT_EQ(view->cursor.pos.offset, Nth(doc, 2)->runs[0].offset);
        ASSERT_EQ(RunRow(view, 5904), 1);  // italic

        for (int n = 0; n < 3; ++n) {
            Paragraph* p = Nth(doc, n);
            for (int i = 0; i < p->length; i += std::max(1, EscapeUnitsAt(p->text, i))) {
                if (p->text[i] <= 4) continue;
                CharFormat c;
                ASSERT_GE(GetCharFormatAt(doc, p, i, &c), 0);
                EXPECT_EQ((c.attrFlags & kCharItalic) != 0, n == 1) << "paragraph " << n << " unit " << i;
                EXPECT_TRUE(Bold(c));
            }
        }
    }
}

// Colours and fonts named in the strips' boxes: a known name, an unknown
// one (the fallback in list numbering), the "no background" text, an
// installed font, a character style and a name that is neither.
TEST(FormatSelection, ColoursAndFontsByName) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    Document* doc = DocumentOf({L"one two three"});
    ViewWindowFixture f(doc, 400, 300);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    CharacterStyle style = {};
    std::wcscpy(style.name, L"Shouting");
    style.baseStyle = -1;
    CharFormat own = doc->charFormats.items[0];
    own.attrFlags = uint16_t((own.attrFlags & ~kCharWeightBits) | kWeightBold);
    own.charStyle = int16_t(doc->charStyles.count);  // a style's format names the style
    style.charFormat = int16_t(FindOrAddCharFormat(doc, &own, 0));
    const int styleIndex = AddCharacterStyle(doc, &style);
    ASSERT_GE(styleIndex, 0);
    // The word "two" by characters: instructions inserted before it move
    // its units.
    auto unitOf = [&](int character) {
        Paragraph* p = Nth(doc, 0);
        int chars = 0;
        for (int i = 0; i < p->length; i += std::max(1, EscapeUnitsAt(p->text, i)))
            if (p->text[i] > 4 && chars++ == character) return i;
        return int(p->length);
    };
    auto formatOfWord = [&] {
        CharFormat c;
        GetCharFormatAt(doc, Nth(doc, 0), unitOf(4), &c);
        return c;
    };
    auto selectWord = [&] { Select(view, Nth(doc, 0), unitOf(4), Nth(doc, 0), unitOf(6) + 1); };
    LoadBuiltInColours();
    ASSERT_GE(FindColourByName(L"Red"), 0);

    selectWord();
    SetSelectionColourByName(view, 0, L"Red");
    EXPECT_EQ(formatOfWord().textColour, FindColourByName(L"Red"));
    selectWord();
    SetSelectionColourByName(view, 513, L"no such colour");
    EXPECT_EQ(formatOfWord().textColour, ColourIndexToFile(513));

    selectWord();
    SetSelectionBackgroundByName(view, 0, L"Red");
    EXPECT_EQ(formatOfWord().backgroundColour, FindColourByName(L"Red") + 1);
    wchar_t none[64] = L"";
    ASSERT_GT(GetLanguageString(TEXT_ID(kTextNoBackground), none, 64), 0);
    selectWord();
    SetSelectionBackgroundByName(view, 5, none);
    EXPECT_EQ(formatOfWord().backgroundColour, 0);

    uint8_t charset = 0;
    if (FindInstalledFont(L"Arial", &charset)) {
        selectWord();
        SetSelectionFontOrStyleByName(view, L"Arial");
        EXPECT_EQ(formatOfWord().westernFont, FindOrAddFont(doc, L"Arial"));
    }
    selectWord();
    SetSelectionFontOrStyleByName(view, L"Shouting");
    EXPECT_EQ(formatOfWord().charStyle, styleIndex);
    EXPECT_TRUE(Bold(formatOfWord()));
    const int fonts = doc->fonts.count;
    selectWord();
    SetSelectionFontOrStyleByName(view, L"Made Up Face");
    EXPECT_EQ(doc->fonts.count, fonts + 1);
    EXPECT_EQ(formatOfWord().westernFont, FindOrAddFont(doc, L"Made Up Face"));
}

// A character style applied as a whole to whole paragraphs resets them to
// their own base (here a larger size) with the style laid over it, so the
// paragraph keeps its size and takes the style's weight; the part of a
// paragraph outside the range keeps its look.
TEST(FormatSelection, ACharacterStyleOverWholeParagraphsKeepsTheirBase) {
    Document* doc = DocumentOf({L"abcd", L"efgh"});
    ViewWindowFixture f(doc, 400, 300);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    Select(view, Nth(doc, 0), 0, Nth(doc, 1), 0);
    ASSERT_EQ(ChangeSelectionCharFormat(view, kSetSize, 480, 0), 1);
    CharacterStyle style = {};
    std::wcscpy(style.name, L"Heavy");
    style.baseStyle = -1;
    for (const CharFlagGroup& g : kCharFlagGroups)
        if (g.id == 8) style.diffMask = g.diffBit;
    CharFormat own = doc->charFormats.items[0];
    own.attrFlags = uint16_t((own.attrFlags & ~kCharWeightBits) | kWeightBold);
    own.charStyle = int16_t(doc->charStyles.count);
    style.charFormat = int16_t(FindOrAddCharFormat(doc, &own, 0));
    const int styleIndex = AddCharacterStyle(doc, &style);
    ASSERT_GE(styleIndex, 0);
    ASSERT_NE(own.westernSize, 480);

    Paragraph* first = Nth(doc, 0);
    Select(view, first, 0, Nth(doc, 1), 0);
    ASSERT_EQ(ChangeSelectionCharFormat(view, kSetCharStyle, styleIndex, 0), 1);
    CharFormat c;
    ASSERT_GE(GetCharFormatAt(doc, first, 0, &c), 0);
    EXPECT_EQ(c.westernSize, 480);
    EXPECT_TRUE(Bold(c));
    EXPECT_EQ(c.charStyle, styleIndex);
    ASSERT_GE(GetCharFormatAt(doc, Nth(doc, 1), 0, &c), 0);
    EXPECT_FALSE(Bold(c));
}

// The caret in a linked run shows the link's target in the status line:
// a place of the document alone as "#place".
TEST(FormatCursor, TheCaretInALinkShowsItsTargetInTheStatusLine) {
    struct Case {
        const wchar_t* address;
        const wchar_t* location;
        const wchar_t* shown;
    };
    const Case cases[] = {
        {L"http://example.org/a", L"", L"http://example.org/a"},
        {L"", L"Intro", L"#Intro"},
        {L"book.qlv", L"Part2", L"book.qlv#Part2"},
    };
    for (const Case& c : cases) {
        Document* doc = DocumentOf({L"see the link here"});
        ViewWindowFixture f(doc, 500, 300);
        View* view = f.view();
        ASSERT_TRUE(view);
        view->active = 1;
        HyperlinkTableEntry entry{};
        entry.kind = kHyperlinkEntryKind;
        SetLinkField(entry.address, kLinkAddressUnits, c.address);
        SetLinkField(entry.location, kLinkLocationUnits, c.location);
        const int link = FindOrAddHyperlink(doc, &entry);
        ASSERT_GT(link, 0);
        Select(view, Nth(doc, 0), 4, Nth(doc, 0), 8);
        ASSERT_EQ(ChangeSelectionCharFormat(view, kSetHyperlink, link, 0), 1);
        SetItemTextOnStrips(1, intptr_t(L"before"), 0);
        Caret(view, Nth(doc, 0), 1);
        UpdateCursorFormat(view);
        EXPECT_STREQ(LastItemTextOnStrips(1), L"before") << "plain text shows no link";
        Caret(view, Nth(doc, 0), 6);
        UpdateCursorFormat(view);
        EXPECT_STREQ(LastItemTextOnStrips(1), c.shown);
    }
}

// The format-copy command picks the format at the caret; a release of the
// mouse in the text gives it to the selection, until the command comes
// again or another command ends the tool.
TEST(FormatSelection, FormatCopyToolGivesThePickedFormatToTheSelection) {
    Document* doc = DocumentOf({L"Bold words and plain words"});
    ViewWindowFixture f(doc, 700, 400);
    UndoHistoryGuard undoGuard{doc};
    View* view = f.view();
    ASSERT_TRUE(view);
    Paragraph* p = Nth(doc, 0);
    Select(view, p, 0, p, 4);
    ASSERT_EQ(RunRow(view, 5903), 1);  // bold
    Caret(view, p, 2);
    ASSERT_EQ(RunRow(view, 5931), 1);
    EXPECT_TRUE(IsFormatCopyRunning(view));
    // Format instructions moved the text: find "plain" again.
    const std::wstring text(p->text, p->text + p->length);
    const int plain = int(text.find(L"plain"));
    ASSERT_GT(plain, 0);
    Select(view, p, plain, p, plain + 5);
    HitResult nowhere{};
    EXPECT_EQ(MouseUpInText(view, nowhere, 0), 1);
    const std::wstring after(p->text, p->text + p->length);
    const int moved = int(after.find(L"plain")), words = int(after.rfind(L"words"));
    CharFormat c;
    for (const int i : {moved, moved + 4}) {
        ASSERT_GE(GetCharFormatAt(doc, p, i, &c), 0);
        EXPECT_TRUE(Bold(c)) << i;
    }
    ASSERT_GE(GetCharFormatAt(doc, p, words, &c), 0);
    EXPECT_FALSE(Bold(c));
    // The command again ends the tool; so does another command.
    EXPECT_EQ(RunRow(view, 5931), 1);
    EXPECT_FALSE(IsFormatCopyRunning(view));
    ASSERT_EQ(RunRow(view, 5931), 1);
    FilterViewCommand(view, 5904);
    EXPECT_FALSE(IsFormatCopyRunning(view));
    EXPECT_FALSE(IsFormatCopyToolActive());
}
