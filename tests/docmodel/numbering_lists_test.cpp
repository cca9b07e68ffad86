/*
 * Checks how a paragraph's number becomes its label, from the numbering definition or list style
 * to the finished text and its width. Definitions and paragraph formats are interned in the
 * document's tables, so paragraphs refer to a format by index and the format refers to a
 * definition or a list style and level in the same way. For multi-level labels the higher numbers
 * are collected by walking back over earlier paragraphs, in and out of table cells. Each test
 * builds its own document, and paragraph numbers are set by hand, so a wrong label points to the
 * walk or the formatting and not to renumbering.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <cwchar>
#include <memory>
#include <string>
#include <vector>

#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/number_format_codes.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "docmodel/story.h"
#include "docstruct/table.h"
#include "view/document_life.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/owned_document.h"

namespace {

// The value-initialised definition leaves every field not set here at zero, so two results differ
// only in what the caller passes. The copies are unchecked: each text must fit its fixed array
// together with the terminator.
NumberingDef Numbered(int style, const wchar_t* prefix, const wchar_t* suffix) {
    NumberingDef d{};
    d.type = kNumberingNumbered;
    d.indent = 236;
    d.start = 1;
    d.numberStyle = int16_t(style);
    std::wcscpy(d.prefix, prefix);
    std::wcscpy(d.suffix, suffix);
    return d;
}

// Capacity counts the terminator. The buffer has one unit more than the formatter is told about,
// filled with '#', which shows a write past the end; the returned length must be the position of
// the terminator.
std::wstring Label(const NumberingDef& d, int number, int capacity = 64) {
    std::vector<wchar_t> out(size_t(capacity) + 1, L'#');
    const int n = FormatNumberingText(&d, number, out.data(), capacity);
    EXPECT_EQ(out[size_t(n)], 0);
    EXPECT_EQ(out[size_t(capacity)], L'#');  // nothing written past the buffer
    return std::wstring(out.data());
}
}  // namespace

TEST(NumberingDefs, Interning) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    EXPECT_EQ(AddDefaultNumberingDef(d), 0);
    NumberingDef a = Numbered(0, L"(", L"");
    NumberingDef b = Numbered(0, L"[", L"");
    const int ia = AddNumberingDef(d, &a);
    EXPECT_NE(AddNumberingDef(d, &b), ia);  // numbered: prefixes count
    EXPECT_EQ(AddNumberingDef(d, &a), ia);
    // Both copies get type 2 and still differ in their prefix, so an equal index shows that the
    // prefix is left out of the comparison for bullets.
    NumberingDef bullet1 = a, bullet2 = b;
    bullet1.type = bullet2.type = 2;
    EXPECT_EQ(AddNumberingDef(d, &bullet1), AddNumberingDef(d, &bullet2));  // bullets: prefixes don't
    NumberingDef indentOnly = a;
    indentOnly.type = kNumberingIndentOnly;
    // Indent-only definitions are never shared: even the same one added twice gets two indexes.
    EXPECT_NE(AddNumberingDef(d, &indentOnly), AddNumberingDef(d, &indentOnly));
    // Only the flag is added and the entry stays in place, so the other indexes remain valid and
    // this slot can be taken again.
    d->numberingDefs.items[ia].type |= kNumberingFree;
    // It must differ from every definition already added, or a match would be returned and the
    // free slot never tried.
    NumberingDef fresh = Numbered(4, L"", L")");
    const int count = d->numberingDefs.count;
    EXPECT_EQ(AddNumberingDef(d, &fresh), ia);  // the free slot before growth
    EXPECT_EQ(d->numberingDefs.count, count);
}

// Letters repeat instead of counting on like columns of a spreadsheet: 26 is "Z", 27 is "AA" and
// 28 is "BB", not "AB". Style 6 shows no number at all, only prefix and suffix, and a roman zero
// is empty.
TEST(NumberingDefs, LabelTexts) {
    struct Case {
        int style, number;
        const wchar_t *prefix, *suffix, *want;
    } cases[] = {
        {0, 3, L"(", L"", L"(3."}, {1, 12, L"", L")", L"12)"}, {4, 3, L"", L"", L"III"},
        {5, 14, L"", L"", L"xiv"}, {3, 3, L"", L"", L"c"},    {2, 26, L"", L"", L"Z"},
        {2, 27, L"", L"", L"AA"},  {2, 28, L"", L"", L"BB"},  {6, 5, L"<", L">", L"<>"},
        {4, 0, L"", L"", L""},
        // East Asian signs run out: the ten stems and twelve branches go on
        // in digits, as the circled digits do past 20.
        {kNumberStems, 10, L"", L".", L"\u7678."}, {kNumberStems, 11, L"", L".", L"11."},
        {kNumberBranches, 12, L"", L"", L"\u4EA5"}, {kNumberBranches, 13, L"", L"", L"13"},
        {kNumberCircled, 20, L"", L"", L"\u2473"}, {kNumberCircled, 21, L"", L"", L"21"},
        {kNumberIdeographCounting, 21, L"", L"", L"\u4E8C\u5341\u4E00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Label(Numbered(c.style, c.prefix, c.suffix), c.number), c.want);
    // Letters stop at the 20-character buffer; a roman numeral that does not
    // fit gives nothing.
    EXPECT_EQ(Label(Numbered(2, L"", L""), 26 * 40 + 1).size(), 19u);
    // The 1041 above would be 41 letters and is cut to 19 plus the terminator. Here 38888 needs 38
    // M's and the 12 signs of DCCCLXXXVIII, 50 in all, and a shortened roman numeral would read as
    // another number.
    EXPECT_EQ(Label(Numbered(4, L"", L""), 38888), L"");
}

TEST(NumberingDefs, LabelNeverOverrunsItsBuffer) {
    NumberingDef d = Numbered(1, L"", L"");
    // Prefix and suffix filled to their last unit without a terminator.
    for (wchar_t& u : d.prefix) u = L'p';
    for (wchar_t& u : d.suffix) u = L's';
    // The whole label is 21 + 5 + 21 = 47 units, so 80 leaves room and only the ends of the two
    // arrays can stop the copying.
    const std::wstring full = Label(d, 65535, 80);
    EXPECT_EQ(full, std::wstring(21, L'p') + L"65535" + std::wstring(21, L's'));
    // Nine units and the terminator use up the capacity of 10, so the prefix alone is cut and
    // neither digits nor suffix appear.
    EXPECT_EQ(Label(d, 65535, 10), std::wstring(9, L'p'));
    EXPECT_EQ(Label(d, 7, 1), L"");
}

// The three readers share the codes' meanings: the ordinals show as "1."
// and the cardinal text as "1" wherever they are read; each keeps its own
// answer for the codes it does not know.
TEST(NumberingDefs, FormatCodesOfEachReader) {
    // Each row gives a code and the style expected from each reader. Code 12 shows why they can't
    // share one table: it yields 1 in a list level, 6 in an automatic number and 0 in RTF.
    const struct {
        int code, wordList, wordAutoNumber, rtf;
    } cases[] = {
        {0, 1, 1, 1},       {3, 2, 2, 2},
        {5, 0, 0, 0},       {6, 1, 1, 1},
        {7, 0, 0, 0},       {12, 1, 6, 0},
        {22, 7, 6, 7},      {23, -1, -1, -1},
        {30, kNumberStems, 6, kNumberStems},
        {255, 6, 6, 6},     {99, 1, 6, 6},
    };
    for (const auto& c : cases) {
        // Adds the code to any failure message, since the three checks look the same for every
        // row.
        SCOPED_TRACE(c.code);
        EXPECT_EQ(c.wordList, NumberStyleOfFormatCode(c.code, NumberFormatSource::WordListLevel));
        EXPECT_EQ(c.wordAutoNumber, NumberStyleOfFormatCode(c.code, NumberFormatSource::WordAutoNumber));
        EXPECT_EQ(c.rtf, NumberStyleOfFormatCode(c.code, NumberFormatSource::RtfListLevel));
    }
}

TEST(NumberingDefs, MergeAndChanges) {
    DocPtr doc(NewDocument(nullptr, 0));
    NumberingDef common = Numbered(0, L"(", L")");
    NumberingDef other = Numbered(0, L"[", L")");
    other.indent = 300;
    // The result goes into the second argument. A field on which the two disagree is overwritten
    // with its "not set" mark, and one on which they agree, here the suffix, keeps its value.
    MergeNumberingDefs(&other, &common);
    EXPECT_EQ(common.type, kNumberingNumbered);
    EXPECT_EQ(common.indent, int16_t(0x8000));
    EXPECT_EQ(common.prefix[0], kNumberingTextNotSet);
    EXPECT_EQ(std::wstring(common.suffix), L")");
    NumberingDef bullet = other;
    bullet.type = 2;
    MergeNumberingDefs(&bullet, &common);
    // A bullet and a numbered definition have no common type, which is reported as 0.
    EXPECT_EQ(common.type, 0);

    NumberingDef base = Numbered(0, L"(", L")");
    const int i = AddNumberingDef(doc.get(), &base);
    NumberingDef change;
    // Marks every field as "not set", so that only the fields assigned afterwards count as
    // changes; without it the local would hold indeterminate values.
    InitNumberingDef(&change);
    change.numberStyle = 4;
    const int j = ApplyNumberingDefChanges(doc.get(), i, &change);
    ASSERT_GE(j, 0);
    // The reference is taken after the last call that can add a definition, and is not kept across
    // one.
    const NumberingDef& r = doc->numberingDefs.items[j];
    EXPECT_EQ(r.numberStyle, 4);
    EXPECT_EQ(std::wstring(r.prefix), L"(");
    EXPECT_EQ(r.indent, 236);
}

TEST(ListStyles, NamesAndLevels) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int a = AddNamedListStyle(d, L"Outline", 0);
    ASSERT_GE(a, 1);
    EXPECT_EQ(FindListStyleByName(d, L"OUTLINE"), a);
    // Names are compared without regard to case, so this is a duplicate and is refused.
    EXPECT_EQ(AddNamedListStyle(d, L"outline", 0), -1);
    EXPECT_EQ(FindListStyleByName(d, L""), 0);
    const ListStyle* s = d->listStyles.items[a];
    // Entry 2 is the third level. Its default pattern shows three numbers with a dot after each,
    // as in "2.4.7.", and a number takes one unit, which makes 6.
    EXPECT_EQ(s->levels[2].patternLength, 6u);
    EXPECT_EQ(d->numberingDefs.items[s->levels[2].definition].indent, 236 + 2 * 118);
    EXPECT_EQ(GetListStyleLevelCount(d, a), 9);
    HideListStyle(d, a);
    // A hidden style can't be found by name. The lookup reports this as 0xFFFF, whereas adding a
    // style fails with -1.
    EXPECT_EQ(FindListStyleByName(d, L"Outline"), 0xFFFF);
    EXPECT_EQ(GetListStyleLevelCount(d, a), 0);

    // A name of more than 32 characters is cut.
    const int b = AddNamedListStyle(d, L"0123456789012345678901234567890123456789", 0);
    ASSERT_GE(b, 1);
    EXPECT_EQ(FindListStyleByName(d, L"01234567890123456789012345678901"), b);

    // Unused styles become free slots.
    PurgeUnusedListStyles(d);
    EXPECT_EQ(d->listStyles.items[b]->flags & kListStyleFree, kListStyleFree);
}

TEST(ListStyles, LabelPatternsInTextForm) {
    wchar_t pattern[32];
    const int n = ParseLabelPattern(pattern, L"{1}.{2}-{1}{x");
    ASSERT_EQ(n, 6);  // the repeated {1} is dropped, "{x" stays text
    // A level is stored as a single unit counted from 0, so {1} becomes 0 and {2} becomes 1. A
    // pattern can therefore start with a zero unit, and its length has to be passed along, since a
    // string function would stop there. The six units are 0, '.', 1, '-', '{' and 'x'.
    EXPECT_EQ(pattern[0], 0);
    EXPECT_EQ(pattern[2], 1);
    wchar_t text[64];
    FormatLabelPattern(text, 64, pattern, n);
    EXPECT_EQ(std::wstring(text), L"{1}.{2}-{x");
    // "{1}." and the terminator fill the 5 units exactly, so the output ends before {2}.
    FormatLabelPattern(text, 5, pattern, n);
    EXPECT_EQ(std::wstring(text), L"{1}.");
}

namespace {
// Builds paragraphs of a list style in stories and tables for the cases.
struct ListFixture {
    // Declared first because the constructor adds both styles to this document.
    DocPtr doc{NewDocument(nullptr, 0)};
    int style = 0;
    int other = 0;

    ListFixture() {
        style = AddNamedListStyle(doc.get(), L"Numbers", 0);
        other = AddNamedListStyle(doc.get(), L"Other", 0);
    }
    // Starts from a copy of format 0 and changes the list fields only; equal requests can share
    // one entry in the table.
    int Format(int listStyle, int level) {
        ParaFormat f = doc->paraFormats.items[0];
        f.listStyle = int16_t(listStyle);
        f.listLevel = int16_t(level);
        return FindOrAddParaFormat(doc.get(), &f, -1);
    }
    // level 0: not in a list; negative: the other style.
    Paragraph* Add(Story* story, int level, int number) {
        // For example, level 2 gives the main style at level 2, -1 gives the other style at level
        // 1, and 0 gives style 0, which means no list.
        const int format = level >= 0 ? Format(level ? style : 0, level) : Format(other, -level);
        Paragraph* p = AppendTestParagraph(doc.get(), story, Units(L"x"), format);
        p->listNumber = uint16_t(number);
        return p;
    }
    // A table of one row whose cells are given by their stories (null: a
    // cell without a story; merged cells by flag).
    Table* AddTable(Story* story, std::vector<std::pair<Story*, uint16_t>> rowCells) {
        auto* object = static_cast<TableObject*>(
            NewInlineObject(doc.get(), kObjectTable, sizeof(TableObject), kObjectInText));
        const uint32_t handle = RegisterObjectHandle(doc.get(), object);
        // The paragraph's text is the escape that carries the object's handle, so the object has
        // to be registered first. The flag set below marks the paragraph as standing for an
        // object.
        Paragraph* anchor = AppendTestParagraph(doc.get(), story, ObjectEscape(handle), 0);
        anchor->flags |= kParaObject;
        Table* table = NewTable(doc.get(), 1, int(rowCells.size()));
        table->kind = kTableOfObject;
        // Table, object, anchor and cell stories are linked in both directions. A walk inside a
        // cell gets out through story, table and object to the anchor, and one in the body gets in
        // the opposite way, so a missing link would cut the walk short.
        table->owner = object;
        for (size_t i = 0; i < rowCells.size(); ++i) {
            table->rows[0].cells[i].flags = rowCells[i].second;
            table->rows[0].cells[i].story = rowCells[i].first;
        }
        object->table = table;
        object->anchorStory = story;
        object->anchorParagraph = anchor;
        for (auto& c : rowCells)
            if (c.first) c.first->owner = table;
        return table;
    }
    // The story has no owner until AddTable assigns it, so it can be filled with paragraphs before
    // the table exists.
    Story* CellStory() { return NewStory(doc.get(), kStoryCell, nullptr, 0); }
    std::wstring LabelOf(Story* story, Paragraph* p) {
        wchar_t label[kListLabelCapacity];
        ComputeListNumbers(doc.get(), story, p, label, kListLabelCapacity);
        return label;
    }
};
}  // namespace

TEST(ListNumbers, HigherLevelsFromTheParagraphsBefore) {
    struct Para {
        int level, number;
    };
    struct Case {
        const char* what;
        std::vector<Para> before;
        Para own;
        bool passHigher;  // flag 2 on the level entry below the paragraph's
        const wchar_t* want;
    } cases[] = {
        {"nearest of each level", {{1, 2}, {2, 4}, {3, 6}}, {3, 7}, false, L"2.4.7."},
        {"levels 3, 2, 1 going back", {{1, 5}, {2, 8}, {3, 2}}, {3, 3}, false, L"5.8.3."},
        {"no level 1 before: its start number", {{2, 4}}, {2, 5}, false, L"1.5."},
        {"a higher level ends the walk", {{1, 1}, {2, 3}, {1, 2}}, {3, 5}, false, L"2.1.5."},
        {"unless the level entry says so", {{1, 1}, {2, 3}, {1, 2}}, {3, 5}, true, L"2.3.5."},
        {"other lists and plain paragraphs pass", {{1, 4}, {-1, 9}, {0, 0}}, {2, 2}, false, L"4.2."},
        {"a level-0 paragraph of the list passes", {{1, 3}, {0, 0}}, {2, 1}, false, L"3.1."},
    };
    // Take numbers 1, 3 and 2 on levels 1, 2 and 1, then an own paragraph on level 3 with 5. Going
    // back, level 1 gives 2 and ends the walk, so level 2 falls back to its start number:
    // "2.1.5.". With the flag the walk goes on and finds 3: "2.3.5.".
    for (const Case& c : cases) {
        ListFixture f;
        for (const Para& p : c.before) {
            Paragraph* added = f.Add(&f.doc->body, p.level, p.number);
            // Add can't make a paragraph that has the list style at level 0, so the format is
            // changed afterwards. The case is recognised by the words "level-0" in its
            // description, and rewording that would turn it into a plain-paragraph case.
            if (p.level == 0 && &p == &c.before.back() && std::string(c.what).find("level-0") != std::string::npos) {
                ParaFormat pf = f.doc->paraFormats.items[added->paraFormat];
                pf.listStyle = int16_t(f.style);
                pf.listLevel = 0;
                added->paraFormat = uint16_t(FindOrAddParaFormat(f.doc.get(), &pf, -1));
            }
        }
        // Entries count from 0, so a paragraph on level 3 uses entry 2.
        if (c.passHigher) f.doc->listStyles.items[f.style]->levels[c.own.level - 1].flags |= kListLevelPassHigher;
        Paragraph* own = f.Add(&f.doc->body, c.own.level, c.own.number);
        EXPECT_EQ(f.LabelOf(&f.doc->body, own), c.want) << c.what;
    }
}

TEST(ListNumbers, HiddenParagraphEndsTheWalk) {
    ListFixture f;
    f.Add(&f.doc->body, 1, 7);
    Paragraph* hidden = f.Add(&f.doc->body, 0, 0);
    // A visible paragraph outside the list would be passed and level 1 would give 7. Hidden, it
    // stops the walk, and level 1 shows its start number 1.
    hidden->flags2 |= kParaHidden;
    Paragraph* own = f.Add(&f.doc->body, 2, 3);
    EXPECT_EQ(f.LabelOf(&f.doc->body, own), L"1.3.");
    own->flags2 |= kParaHidden;  // a hidden paragraph does not walk at all
    EXPECT_EQ(f.LabelOf(&f.doc->body, own), L"1.3.");
}

TEST(ListNumbers, PaintedPagesReuseWalksUntilAParagraphIsMade) {
    ListFixture f;
    Story* body = &f.doc->body;
    f.Add(body, 1, 4);
    Paragraph* six = f.Add(body, 2, 6);
    Paragraph* own = f.Add(body, 3, 1);
    Paragraph* next = f.Add(body, 3, 2);
    // Each call is a pass of its own, with begin and end paired. The second request inside the
    // pass must agree with the first, whether it is walked again or answered from what was
    // remembered.
    auto painted = [&](Paragraph* p) {
        BeginReadingListNumberingPass();
        std::wstring label = f.LabelOf(body, p);
        EXPECT_EQ(f.LabelOf(body, p), label) << "asked again in one pass";
        EndListNumberingPass();
        return label;
    };
    EXPECT_EQ(painted(own), L"4.6.1.");
    EXPECT_EQ(painted(next), L"4.6.2.");
    // A level-2 item made and put before them: what the pages learnt is
    // forgotten.
    Paragraph* nine = f.Add(body, 2, 9);
    // Takes the new paragraph out of its place at the end and links it between six and own. Its
    // neighbours must be joined before its own pointers are overwritten. Its next pointer is
    // followed although it was added last, so the chain must not end in null.
    nine->prev->next = nine->next;
    nine->next->prev = nine->prev;
    nine->prev = six;
    nine->next = own;
    six->next = nine;
    own->prev = nine;
    // A remembered walk would still give "4.6.2.". No label is requested between making the
    // paragraph and finishing the links, so the new walk sees the final order.
    EXPECT_EQ(painted(next), L"4.9.2.");
    EXPECT_EQ(painted(own), L"4.9.1.");
}

TEST(ListNumbers, AcrossTableCells) {
    ListFixture f;
    Story* body = &f.doc->body;
    f.Add(body, 1, 3);
    Story* first = f.CellStory();
    Story* last = f.CellStory();
    Story* merged = f.CellStory();
    Paragraph* inFirst = f.Add(first, 2, 6);
    f.Add(merged, 2, 99);  // merged cells are skipped
    Paragraph* inLast = f.Add(last, 3, 9);
    // Between the two real cells lie a merged one, whose 99 must never show up in a label, and one
    // without a story, which the walk has to step over.
    f.AddTable(body, {{first, kCellHoldsStory}, {merged, kCellHoldsStory | kCellMerged}, {nullptr, 0},
                      {last, kCellHoldsStory}});
    Paragraph* after = f.Add(body, 3, 1);

    // In a cell: level 2 from the earlier cell, level 1 from before the table.
    EXPECT_EQ(f.LabelOf(last, inLast), L"3.6.9.");
    EXPECT_EQ(f.LabelOf(first, inFirst), L"3.6.");
    // After the table: the walk enters the table's last cell first.
    EXPECT_EQ(f.LabelOf(body, after), L"3.6.1.");

    // Walking back from the first paragraph of the first cell leaves the
    // table at its anchor; from after the table enters the last cell.
    // (Every story starts with the empty paragraph that it was made with.)
    Story* s = first;
    Paragraph* p = first->first;
    int mayEnter = 1;
    // Story and paragraph are changed together through the pointers. Leaving the table also clears
    // the permission to enter, otherwise the next call would go straight back into the cells and
    // the walk would never get past the table.
    StepToPreviousParagraphAcrossCells(f.doc.get(), &s, &p, &mayEnter);
    EXPECT_EQ(s, body);
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->flags & kParaObject);
    StepIntoTableCells(f.doc.get(), &s, &p, &mayEnter);  // does not enter again
    EXPECT_EQ(s, body);
    StepToPreviousParagraphAcrossCells(f.doc.get(), &s, &p, &mayEnter);
    EXPECT_EQ(p->listNumber, 3);

    s = body;
    p = after;
    mayEnter = 1;
    StepToPreviousParagraphAcrossCells(f.doc.get(), &s, &p, &mayEnter);
    // Coming from below, the permission is still set, so the anchor leads to the last paragraph of
    // the last cell.
    StepIntoTableCells(f.doc.get(), &s, &p, &mayEnter);
    EXPECT_EQ(s, last);
    EXPECT_EQ(p, inLast);

    // Forward through the cells in order and out after the table.
    s = first;
    p = inFirst;
    mayEnter = 1;
    StepToNextParagraphAcrossCells(f.doc.get(), &s, &p, &mayEnter);
    EXPECT_EQ(s, last);
    // Going forward enters a cell at its first paragraph, the empty one, so it takes a second step
    // to reach inLast.
    EXPECT_EQ(p, last->first);
    StepToNextParagraphAcrossCells(f.doc.get(), &s, &p, &mayEnter);
    EXPECT_EQ(p, inLast);
    StepToNextParagraphAcrossCells(f.doc.get(), &s, &p, &mayEnter);
    EXPECT_EQ(s, body);
    EXPECT_EQ(p, after);
}

TEST(NumberingDefs, LabelMeasuredAgainstItsIndent) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    // The widths below come from measuring text, which needs this device.
    ASSERT_TRUE(d->measuringDevice);
    NumberingDef narrow = Numbered(1, L"", L"");
    narrow.indent = 2000;
    NumberingDef wide = Numbered(1, L"WWWWWWWWWW", L"WWWWWWWWWW");
    wide.indent = 10;
    ParaFormat f = d->paraFormats.items[0];
    f.numberingDef = int16_t(AddNumberingDef(d, &narrow));
    Paragraph* fits = AppendTestParagraph(d, &d->body, Units(L"x"), FindOrAddParaFormat(d, &f, -1));
    fits->listNumber = 3;
    f.numberingDef = int16_t(AddNumberingDef(d, &wide));
    Paragraph* overruns = AppendTestParagraph(d, &d->body, Units(L"x"), FindOrAddParaFormat(d, &f, -1));
    // The result is where the text starts: the indent if the label fits, more if it doesn't. With
    // a last argument of 0 the indent comes back even for a label that is too wide.
    EXPECT_EQ(MeasureNumberingLabel(d, fits, 1), 2000);
    EXPECT_GT(MeasureNumberingLabel(d, overruns, 1), 10);
    EXPECT_EQ(MeasureNumberingLabel(d, overruns, 0), 10);
    EXPECT_EQ(MeasureNumberingLabel(d, d->body.first, 1), 0);  // definition 0: no label
    EXPECT_GT(MeasureListStyleLabel(d, &d->body, overruns), 0);

    // A label that ends at its start (right-aligned) never pushes the text;
    // a centred one pushes it by what its right half lacks.
    const int overrun = MeasureNumberingLabel(d, overruns, 1) - 10;
    wide.labelAlignment = kLabelAlignRight;
    f.numberingDef = int16_t(AddNumberingDef(d, &wide));
    Paragraph* right = AppendTestParagraph(d, &d->body, Units(L"x"), FindOrAddParaFormat(d, &f, -1));
    wide.labelAlignment = kLabelAlignCentre;
    f.numberingDef = int16_t(AddNumberingDef(d, &wide));
    Paragraph* centred = AppendTestParagraph(d, &d->body, Units(L"x"), FindOrAddParaFormat(d, &f, -1));
    EXPECT_NE(right->paraFormat, centred->paraFormat);  // the alignment tells definitions apart
    EXPECT_EQ(MeasureNumberingLabel(d, right, 1), 10);
    EXPECT_EQ(MeasureListStyleLabel(d, &d->body, right), 0);
    // Half of a centred label lies to the right of its start. A width of 200 would reach 100,
    // which is 90 beyond the indent of 10; the tolerance of 1 allows for integer halving.
    EXPECT_NEAR(MeasureNumberingLabel(d, centred, 1) - 10, (overrun + 10) / 2 - 10, 1);
}

TEST(ListStyles, SettingAParagraphsLevelMovesItsIndent) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const int style = AddNamedListStyle(d, L"Steps", 0);
    NumberingDef own = Numbered(0, L"", L"");
    own.indent = 500;
    ParaFormat f = d->paraFormats.items[0];
    f.leftIndent = 1000;
    f.numberingDef = int16_t(AddNumberingDef(d, &own));
    Paragraph* p = AppendTestParagraph(d, &d->body, Units(L"x"), FindOrAddParaFormat(d, &f, -1));
    ASSERT_EQ(SetParagraphListLevel(d, &d->body, p, style, 2), 1);
    const ParaFormat& r = d->paraFormats.items[p->paraFormat];
    EXPECT_EQ(r.listStyle, style);
    EXPECT_EQ(r.listLevel, 2);
    EXPECT_EQ(r.numberingDef, 0);
    // The indent of the paragraph's own definition is taken off and that of level 2 is put on:
    // 1000 - 500 + 354 = 854. The own definition is dropped, as the list style now supplies the
    // label.
    EXPECT_EQ(r.leftIndent, 1000 - 500 + 236 + 118);
    // Keeps the index, not a reference, so the comparison shows whether the paragraph was given
    // another format.
    const int before = p->paraFormat;
    SetParagraphListLevel(d, &d->body, p, style, 10);  // above the level count: nothing
    EXPECT_EQ(p->paraFormat, before);
}
