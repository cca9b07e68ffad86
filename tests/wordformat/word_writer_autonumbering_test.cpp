// Word 6/95 auto-numbering descriptors written for bullets, numbers with
// prefix and suffix, and levels of multi-level list styles, with the
// outline descriptor kept for the section.
#include <gtest/gtest.h>

#include <cwchar>
#include <memory>

#include "docmodel/char_attribute_set.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/list_style.h"
#include "docmodel/numbering.h"
#include "docmodel/para_format.h"
#include "view/document_life.h"
#include "tests/wordformat/word_writer_test_support.h"
#include "wordformat/word_string_tables.h"
#include "wordimport/word_writer.h"

namespace {

struct Fixture : WriterFixture {
    Fixture() : WriterFixture(7) {}
    int Definition(uint16_t type, int16_t numberStyle, const wchar_t* prefix = L"", int labelSize = -1) {
        NumberingDef d;
        InitDefaultNumberingDef(doc.get(), &d);
        d.type = type;
        d.numberStyle = numberStyle;
        d.indent = 300;
        d.start = 3;
        wcscpy(d.prefix, prefix);
        d.suffix[0] = 0;
        if (labelSize >= 0) {
            CharAttributeSet set;
            InitCharAttributeSet(&set);
            set.fields[2] = int16_t(labelSize);
            d.attributeSet = int16_t(FindOrAddCharAttributeSet(doc.get(), &set, -1));
        }
        return AddNumberingDef(doc.get(), &d);
    }
    // Levels 0-2 show "1", "1.1." and "1.1.1" with numbers of the definition.
    int List(int definition, uint32_t flags) {
        ListStyle style{};
        wcscpy(style.name, L"Levels");
        style.flags = flags;
        const wchar_t patterns[3][6] = {{0}, {0, L'.', 1, L'.'}, {0, L'.', 1, L'.', 2}};
        const uint32_t lengths[3] = {1, 4, 5};
        for (int j = 0; j < kListLevelCount; ++j) {
            style.levels[j].definition = int16_t(definition);
            if (j < 3) {
                wmemcpy(style.levels[j].pattern, patterns[j], lengths[j]);
                style.levels[j].patternLength = lengths[j];
            }
        }
        return AddListStyle(doc.get(), &style);
    }
    int Format(int listStyle, int numbering, int level, int outline = 0, int style = 0) {
        ParaFormat f = doc->paraFormats.items[0];
        f.listStyle = int16_t(listStyle);
        f.numberingDef = int16_t(numbering);
        f.listLevel = int16_t(level);
        f.outlineLevel = uint8_t(outline);
        f.paraStyle = int16_t(style);
        return FindOrAddParaFormat(doc.get(), &f, -1);
    }
};

}  // namespace

TEST(WordWriterAutoNumbering, BulletsAndNumbers) {
    Fixture t;
    Pap pap;
    const int bullet = t.Definition(5, 0, L"", 200);
    ASSERT_EQ(1, ParaFormatToPap(&t.w, t.Format(0, bullet, 0), &pap, 0));
    EXPECT_EQ(11, pap.nLvlAnm);
    EXPECT_EQ(23, pap.anld.anlv.nfc);
    EXPECT_EQ(161, pap.anld.rgxch[0]);
    EXPECT_EQ(12, pap.anld.anlv.hps) << "this bullet is drawn at half the size";
    EXPECT_EQ(t.w.fontTable->FindFontByName(L"Wingdings"), pap.anld.anlv.ftc);
    EXPECT_EQ(3, pap.anld.anlv.iStartAt);
    EXPECT_EQ(-360, pap.dxaLeft1) << "the hanging label's indent";

    const int number = t.Definition(kNumberingNumbered, 0, L"(");
    ASSERT_EQ(1, ParaFormatToPap(&t.w, t.Format(0, number, 0), &pap, 0));
    EXPECT_EQ(10, pap.nLvlAnm);
    EXPECT_EQ(1, pap.anld.anlv.cxchTextBefore);
    EXPECT_EQ(1, pap.anld.anlv.cxchTextAfter);
    EXPECT_EQ(u'(', pap.anld.rgxch[0]);
    EXPECT_EQ(u'.', pap.anld.rgxch[1]);
    EXPECT_EQ(0x8001, pap.anld.anlv.ftc) << "a label without a font";
}

TEST(WordWriterAutoNumbering, ListStyleLevelsAndOutline) {
    Fixture t;
    const int arabic = t.Definition(kNumberingNumbered, 1);
    const int list = t.List(arabic, 0);
    Pap pap;
    ASSERT_EQ(1, ParaFormatToPap(&t.w, t.Format(list, 0, 3), &pap, 0));
    EXPECT_EQ(3, pap.nLvlAnm);
    EXPECT_NE(0, pap.anld.anlv.byte3 & 4) << "fPrev: the number shows higher levels";
    EXPECT_EQ(0, pap.anld.anlv.cxchTextBefore) << "level 1 already ends with the dot";
    EXPECT_EQ(0, pap.anld.anlv.cxchTextAfter);
    EXPECT_EQ(list, t.w.outlineListStyle);

    ASSERT_EQ(1, ParaFormatToPap(&t.w, t.Format(list, 0, 2), &pap, 0));
    EXPECT_EQ(2, pap.nLvlAnm);
    EXPECT_EQ(1, pap.anld.anlv.cxchTextBefore);
    EXPECT_EQ(1, pap.anld.anlv.cxchTextAfter);
    EXPECT_EQ(u'.', pap.anld.rgxch[0]);
    EXPECT_EQ(u'.', pap.anld.rgxch[1]);

    // Headings numbered by their outline level get a descriptor but leave
    // the outline descriptor alone.
    Fixture h;
    const int headingNumbers = h.List(h.Definition(kNumberingNumbered, 1), kListStyleOutline);
    ASSERT_EQ(1, PrepareWordWriter(&h.w, h.doc.get(), 7));
    Pap heading;
    ResetParagraphProperties(&heading);
    heading.istd = 1;
    const int format = h.Format(headingNumbers, 0, 0, 1);
    EXPECT_EQ(1, ListStyleToAnld(&h.w, &h.doc->paraFormats.items[format], &heading));
    EXPECT_EQ(1, heading.nLvlAnm);
    EXPECT_EQ(0, h.w.outlineListStyle);
}
