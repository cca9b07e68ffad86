// Character formats and format instructions of the text as Word character
// records: colours, raised and lowered text, highlight by target version,
// hyperlink state and attributes returning to the base format.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docstruct/hyperlink_table.h"
#include "graphics/colours.h"
#include "view/document_life.h"
#include "tests/wordformat/word_writer_test_support.h"
#include "wordimport/word_writer.h"

namespace {

struct Fixture : WriterFixture {
    explicit Fixture(int version = 8) : WriterFixture(version) {}
    // Format 0 with 12 pt text, changed by `change`, interned.
    template <typename Change>
    int Format(Change change) {
        CharFormat f = doc->charFormats.items[0];
        f.westernSize = 200;
        change(&f);
        return FindOrAddCharFormat(doc.get(), &f, -1);
    }
    int Apply(Chp* chp, int id, int value, int base = 0) {
        uint16_t instruction[4];
        WriteFormatInstruction(id, value, instruction);
        return ApplyFormatInstructionToChp(&w, chp, 10, base, instruction);
    }
};

int Iss(const Chp& c) { return c.byte22 & 7; }

}  // namespace


TEST(WordWriterCharacters, FormatsAndInstructions) {
    Fixture t;
    ASSERT_GT(t.doc->fonts.count, 0);
    Chp chp;

    // Colour 0 is automatic in a whole format, black as an instruction.
    const int black = t.Format([](CharFormat* f) { f->textColour = 0; });
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, black, &chp));
    EXPECT_EQ(0, chp.byte23 & 0x1F);
    EXPECT_EQ(24, chp.hps);
    ASSERT_EQ(1, t.Apply(&chp, 3, 0));
    EXPECT_EQ(1, chp.byte23 & 0x1F);

    // Raised 40 % at 70 % size: a whole format keeps the position, the two
    // instructions only the direction.
    const int raised = t.Format([](CharFormat* f) {
        f->raisedSize = 70;
        f->baselineShift = 40;
    });
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, raised, &chp));
    EXPECT_EQ(1, Iss(chp));
    EXPECT_EQ(8, chp.hpsPos) << "(40 - 20) x 24 / 60: the half-points the shift beyond a superscript's stands off";
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, black, &chp));
    t.Apply(&chp, 7, 70);
    EXPECT_EQ(3, Iss(chp)) << "a reduced size without a shift has no direction yet";
    t.Apply(&chp, 6, 40);
    EXPECT_EQ(1, Iss(chp));
    EXPECT_EQ(0, chp.hpsPos);
    const int lowered = t.Format([](CharFormat* f) {
        f->raisedSize = 70;
        f->baselineShift = -30;
    });
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, lowered, &chp));
    EXPECT_EQ(2, Iss(chp));
    EXPECT_EQ(-6, chp.hpsPos) << "(-30 + 15) x 24 / 60";
    // A lowering instruction carries its shift as a signed byte (-15: 0xF1).
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, black, &chp));
    t.Apply(&chp, 7, 70);
    t.Apply(&chp, 6, 0xF1);
    EXPECT_EQ(2, Iss(chp));
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, black, &chp));
    t.Apply(&chp, 6, 0xF1);
    EXPECT_EQ(-6, chp.hpsPos);

    // Normal spacing writes none; more spacing writes some.
    EXPECT_EQ(0, chp.dxaSpace);
    const int wide = t.Format([](CharFormat* f) { f->attrByteB = 60; });
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, wide, &chp));
    EXPECT_GT(chp.dxaSpace, 0);

    // Attributes return to the base format with 0x8000.
    const int bold = t.Format([](CharFormat* f) { f->attrFlags = uint16_t((f->attrFlags & ~0xF) | 7); });
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, black, &chp));
    EXPECT_EQ(0, chp.byte0 & 1);
    t.Apply(&chp, 8, 0x8000, bold);
    EXPECT_EQ(1, chp.byte0 & 1);
    t.Apply(&chp, 8, 4);
    EXPECT_EQ(0, chp.byte0 & 1);
    t.Apply(&chp, 9, 1);
    t.Apply(&chp, 10, 1);
    EXPECT_EQ(3, (chp.byte22 >> 3) & 0xF) << "single underline doubled";
    t.Apply(&chp, 10, 0);
    EXPECT_EQ(1, (chp.byte22 >> 3) & 0xF);

    // A format instruction sets the current format that later returns use.
    t.Apply(&chp, 0, bold);
    EXPECT_EQ(bold, t.w.currentCharFormat);
    EXPECT_EQ(10, chp.istd);
    t.Apply(&chp, 8, 4);
    t.Apply(&chp, 8, 0x8000, black);
    EXPECT_EQ(1, chp.byte0 & 1) << "the base is the current format, not the given one";
    t.Apply(&chp, 0, 0x8000, black);
    EXPECT_EQ(0, t.w.currentCharFormat);
    EXPECT_EQ(0, chp.byte0 & 1);

    uint16_t open[4];
    WriteFormatInstruction(8, 7, open);
    open[3] = 0;
    EXPECT_EQ(0, ApplyFormatInstructionToChp(&t.w, &chp, 10, 0, open)) << "an instruction must be closed";
}

TEST(WordWriterCharacters, HighlightByVersionAndHyperlinkState) {
    for (int version : {8, 7}) {
        Fixture t(version);
        const int marked = t.Format([](CharFormat* f) { f->backgroundColour = 3; });
        Chp chp;
        ASSERT_EQ(1, CharFormatIndexToChp(&t.w, marked, &chp));
        const uint32_t rgb = uint32_t(GetColourRGB(2));
        if (version >= 8) {
            EXPECT_NE(0, chp.shd.icoBack);
            EXPECT_EQ(rgb, chp.shdNew.cvBack);
            EXPECT_EQ(0, chp.highlight & 0x20);
        } else {
            EXPECT_NE(0, chp.highlight & 0x1F);
            EXPECT_NE(0, chp.highlight & 0x20) << "fHighlight";
            EXPECT_EQ(0, chp.shd.icoBack);
        }
    }

    Fixture t;
    for (const wchar_t* address : {L"http://a.example/", L"http://b.example/"}) {
        HyperlinkTableEntry entry{};
        SetLinkField(entry.address, kLinkAddressUnits, address);
        ASSERT_GE(FindOrAddHyperlink(t.doc.get(), &entry), 0);
    }
    const int last = t.doc->hyperlinks.count - 1;
    Chp chp;
    struct Case {
        int value;
        int in;
    } cases[] = {{last, 1}, {8000, 0}, {0, 0}, {last, 1}};
    for (const Case& c : cases) {
        t.Apply(&chp, 19, c.value);
        EXPECT_EQ(c.in, t.w.inHyperlink) << c.value;
        EXPECT_EQ(c.in ? c.value : 0, t.w.currentHyperlink) << c.value;
    }
    t.doc->hyperlinks.items[last].kind = 0;
    t.Apply(&chp, 19, last);
    EXPECT_EQ(0, t.w.inHyperlink) << "an entry of kind 0 is no hyperlink";
    const int linked = t.Format([&](CharFormat* f) { f->hyperlink = int16_t(last); });
    t.doc->hyperlinks.items[last].kind = 5;
    ASSERT_EQ(1, CharFormatIndexToChp(&t.w, linked, &chp));
    EXPECT_EQ(1, t.w.inHyperlink);
    EXPECT_EQ(last, t.w.currentHyperlink);
}
