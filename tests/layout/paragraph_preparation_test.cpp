// Paragraphs made ready for line formatting: redundant format instructions
// dropped, fields that must not be laid out removed, list numbers.
#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "layout/pagination.h"
#include "layout/paragraph_preparation.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/layout_fixtures.h"
#include "view/view_cursor.h"

namespace {

// Copies exactly length units; the zero that follows the text is left out and checked on its own
// where it matters.
std::vector<uint16_t> TextOf(const Paragraph* p) { return std::vector<uint16_t>(p->text, p->text + p->length); }

// Format codes passed as the first argument of FormatEscape; the second argument is the value,
// with 0x8000 taking the format back.
constexpr int kBold = 8, kUnderline = 9, kItalic = 12;

}  // namespace

TEST(ParagraphPreparation, RedundantFormatInstructionsAreDropped) {
    // What counts is whether text stands between two instructions for the same format. Bold on and
    // bold off with only an italic instruction between them cancel out, while the same pair around
    // "ab" stays, because "ab" is shown bold.
    struct Case {
        const char* name;
        std::vector<uint16_t> before, after;
    } cases[] = {
        {"bold on, italic on, bold off",
         Concat({FormatEscape(kBold, 7), FormatEscape(kItalic, 1), FormatEscape(kBold, 0x8000), Units(L"word")}),
         Concat({FormatEscape(kItalic, 1), Units(L"word")})},
        {"bold set twice to one value",
         Concat({FormatEscape(kBold, 7), Units(L"ab"), FormatEscape(kBold, 7), Units(L"cd")}),
         Concat({FormatEscape(kBold, 7), Units(L"abcd")})},
        {"a reset of what nothing set", Concat({FormatEscape(kUnderline, 0x8000), Units(L"ab")}), Units(L"ab")},
        {"a changed value stays",
         Concat({FormatEscape(kBold, 7), Units(L"ab"), FormatEscape(kBold, 0x8000), Units(L"cd")}),
         Concat({FormatEscape(kBold, 7), Units(L"ab"), FormatEscape(kBold, 0x8000), Units(L"cd")})},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        Paragraph* p = f.Add(c.before);
        EXPECT_EQ(CompactFormatCodes(f.doc, p), 1);
        EXPECT_EQ(TextOf(p), c.after) << c.name;
        // Compaction shortens the text in place, so the terminating zero has to move to the new
        // end.
        EXPECT_EQ(p->text[p->length], 0);
    }
}

TEST(ParagraphPreparation, ACaretBetweenInstructionsKeepsThemAndOthersFollowTheText) {
    LayoutFixture f;
    const std::vector<uint16_t> text =
        Concat({FormatEscape(kBold, 7), FormatEscape(kItalic, 1), FormatEscape(kBold, 0x8000), Units(L"word")});
    Paragraph* p = f.Add(text);
    // CompactFormatCodes is given only the document and the paragraph, so it learns of the caret
    // through the view created on that document.
    View* view = NewView(f.doc);
    view->cursorKind = 0;
    view->cursor.pos.paragraph = p;
    // An instruction takes four units, so offset 4 is the boundary between bold on and italic on.
    // With the caret there even the cancelling bold pair stays, and the text is still whole for
    // the second call.
    view->cursor.pos.offset = 4;  // between the first two
    CompactFormatCodes(f.doc, p);
    EXPECT_EQ(TextOf(p), text);
    // Three instructions of four units make 12, plus two letters is 14. Dropping the two bold
    // instructions removes 8 units ahead of the caret: the length goes from 16 to 8 and the offset
    // from 14 to 6, still before the "r".
    view->cursor.pos.offset = 14;  // before "rd"
    CompactFormatCodes(f.doc, p);
    EXPECT_EQ(p->length, 8);
    EXPECT_EQ(view->cursor.pos.offset, 6);
    EXPECT_EQ(p->text[view->cursor.pos.offset], L'r');
    FreeView(view);
}

TEST(ParagraphPreparation, FieldsThatMustNotBeLaidOutAreRemoved) {
    // The second argument of FieldEscape is the field's payload. For types 9 and 22 its last unit
    // decides here: {0, 0, 0} goes and {0, 0, 5} stays. A type 11 payload of one unit is removed
    // just like a full one of zeros.
    struct Case {
        const char* name;
        std::vector<uint16_t> field;
        bool removed;
    } cases[] = {
        {"type 12", FieldEscape(12, {1, 2}), true},
        {"type 9 without value", FieldEscape(9, {0, 0, 0}), true},
        {"type 9 with value", FieldEscape(9, {0, 0, 5}), false},
        {"type 11 without object", FieldEscape(11, {0, 0, 0}), true},
        {"type 11 cut short", FieldEscape(11, {0}), true},
        {"type 22 without value", FieldEscape(22, {0, 0}), true},
        {"type 22 with value", FieldEscape(22, {0, 3}), false},
        {"type 1", FieldEscape(1, {L'4', 0}), false},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        Paragraph* p = f.Add(Concat({Units(L"a"), c.field, Units(L"b")}));
        // The result is 0 whether or not a field was removed, so removal is judged by the text:
        // the field goes as a whole and its neighbours join to "ab".
        EXPECT_EQ(StripParagraphCodes(f.doc, f.story, p, 0), 0);
        EXPECT_EQ(TextOf(p) == Units(L"ab"), c.removed) << c.name;
    }
}

TEST(ParagraphPreparation, NumberedParagraphsCountOnUntilABullet) {
    LayoutFixture f;
    NumberingDef numbered{};
    InitNumberingDef(&numbered);
    numbered.type = kNumberingNumbered;
    numbered.start = 1;
    numbered.numberStyle = 0;
    // Copied after start and style are set, so the two definitions differ in type alone.
    NumberingDef bullet = numbered;
    bullet.type = kNumberingBulletChar;
    ParaFormat pf = f.doc->paraFormats.items[0];
    // One ParaFormat is changed step by step and looked up after each change, so the order
    // matters: the nested format below still holds the bullet definition and adds only the indent.
    pf.numberingDef = int16_t(AddNumberingDef(f.doc, &numbered));
    const int n = FindOrAddParaFormat(f.doc, &pf, -1);
    pf.numberingDef = int16_t(AddNumberingDef(f.doc, &bullet));
    const int b = FindOrAddParaFormat(f.doc, &pf, -1);
    // Bullets indented under an item go on with its numbers after them.
    pf.leftIndent = 600;
    const int nested = FindOrAddParaFormat(f.doc, &pf, -1);
    // A braced list is evaluated from left to right, so the paragraphs enter the story in the
    // order written. The bullet at indent 600 gets 0 and lets "three" follow "two"; the bullet at
    // the items' own indent also gets 0 but ends the run, so "one again" starts at 1.
    std::vector<Paragraph*> ps = {f.Add(Units(L"one"), n),         f.Add(Units(L"two"), n),
                                  f.Add(Units(L"under two"), nested), f.Add(Units(L"three"), n),
                                  f.Add(Units(L"dot"), b),         f.Add(Units(L"one again"), n)};
    std::vector<int> numbers;
    for (Paragraph* p : ps) {
        NumberParagraph(f.doc, f.story, p);
        numbers.push_back(p->listNumber);
    }
    EXPECT_EQ(numbers, (std::vector<int>{1, 2, 0, 3, 0, 1}));
}

// A layout run numbers the paragraphs in order and goes on from the run
// of numbered paragraphs (and the lists) the one before found: its numbers
// are those of each paragraph numbered alone.
TEST(ParagraphPreparation, NumbersOfALayoutRunAreThoseOfEachParagraphAlone) {
    LayoutFixture f;
    // Formats by name: numbered in style 0 or 1 ("n0", "n1"), a bullet
    // ("b"), numbering switched off ("off"), then "@" and the indent; a list
    // style's level ("L1".."L3" of lists "A".."C", as "AL2"); "-" plain.
    std::map<std::string, int> formats = {{"-", 0}};
    ParaFormat pf = f.doc->paraFormats.items[0];
    // Three indents with four kinds give 12 formats; with the nine list levels below and the plain
    // one the map holds 22.
    for (int indent : {0, 600, 1200}) {
        for (const auto& [name, type, style] : {std::tuple{"n0", kNumberingNumbered, 0}, std::tuple{"n1", kNumberingNumbered, 1},
                                                std::tuple{"b", kNumberingBulletChar, 0},
                                                std::tuple{"off", kNumberingSwitchedOff, 0}}) {
            NumberingDef d{};
            InitNumberingDef(&d);
            d.start = 1;
            d.type = type;
            d.numberStyle = uint8_t(style);
            pf.numberingDef = int16_t(AddNumberingDef(f.doc, &d));
            pf.leftIndent = int16_t(indent);
            formats[std::string(name) + "@" + std::to_string(indent)] = FindOrAddParaFormat(f.doc, &pf, -1);
        }
    }
    // Starts again from the default format, since pf still carries the numbering definition and
    // the indent of the last round above.
    pf = f.doc->paraFormats.items[0];
    for (const wchar_t* list : {L"A", L"B", L"C"}) {
        pf.listStyle = int16_t(AddNamedListStyle(f.doc, list, 0));
        for (int level = 1; level <= 3; ++level) {
            pf.listLevel = int16_t(level);
            formats[char(list[0]) + std::string("L") + std::to_string(level)] = FindOrAddParaFormat(f.doc, &pf, -1);
        }
    }
    std::vector<std::vector<std::string>> cases = {
        // A bullet that ends one paragraph's run stands under the next one.
        {"n0@0", "b@600", "n1@1200", "n0@0"},
        // A bullet inside one paragraph's run ends the next one's.
        {"n1@0", "b@600", "n0@0", "n1@1200"},
        {"n0@0", "n1@600", "n0@0", "n1@600", "off@0", "n0@0", "-", "n0@600", "n1@0"},
        {"AL1", "BL1", "AL2", "-", "BL2", "CL3", "AL2", "CL1"},
    };
    std::vector<std::string> random;
    // A fixed seed and unsigned arithmetic that wraps at 32 bits give the same 400 names in each
    // run. The upper half of the seed picks the entry, because the low bits of such a generator
    // repeat after short periods.
    uint32_t seed = 114;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        random.push_back(std::next(formats.begin(), (seed >> 16) % formats.size())->first);
    }
    cases.push_back(random);
    for (const auto& names : cases) {
        // After a plain paragraph: no run goes on from the case before.
        f.Add(Units(L"x"), 0);
        std::vector<Paragraph*> ps;
        // A name may occur many times in a case; each occurrence becomes a paragraph of its own
        // that shares the format index.
        for (const std::string& name : names) ps.push_back(f.Add(Units(L"x"), formats.at(name)));
        auto numbered = [&] {
            std::vector<int> numbers;
            for (Paragraph* p : ps) {
                NumberParagraph(f.doc, f.story, p);
                numbers.push_back(p->listNumber);
            }
            return numbers;
        };
        // The reference numbers are taken outside a run scope, where nothing is carried from one
        // call to the next.
        const std::vector<int> alone = numbered();
        // Cleared so that a number left from the first pass cannot make the second one agree.
        for (Paragraph* p : ps) p->listNumber = 0;
        // The scope encloses only the numbering calls and ends before the next case appends
        // paragraphs to the same story.
        BeginLayoutRunScope();
        const std::vector<int> inRun = numbered();
        EndLayoutRunScope();
        EXPECT_EQ(inRun, alone) << names[0] << " ... (" << names.size() << ")";
    }
}
