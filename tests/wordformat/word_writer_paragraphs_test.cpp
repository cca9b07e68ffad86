// Paragraph formats as Word paragraph records: outline levels, indents and
// line spacing in twips, alignment, tabs, borders and drop caps.
#include <gtest/gtest.h>

#include <memory>

#include "docmodel/border_format.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_records.h"
#include "docmodel/format_tables.h"
#include "docmodel/para_format.h"
#include "view/document_life.h"
#include "tests/wordformat/word_writer_test_support.h"
#include "wordimport/word_writer.h"

TEST(WordWriterParagraphs, FormatFieldsConvert) {
    WriterFixture t;
    Document* doc = t.doc.get();
    WordWriter& w = t.w;
    struct Case {
        const char* what;
        void (*change)(ParaFormat*);
        void (*check)(const Pap&);
    } cases[] = {
        {"percent spacing", [](ParaFormat* f) { f->lineSpacing = 100; },
         [](const Pap& p) {
             EXPECT_EQ(240, p.dyaLine);
             EXPECT_EQ(1, p.fMultLinespace);
         }},
        {"exact spacing", [](ParaFormat* f) { f->lineSpacing = int16_t(0x8000 | 300); },
         [](const Pap& p) {
             EXPECT_EQ(-360, p.dyaLine);
             EXPECT_EQ(0, p.fMultLinespace);
         }},
        {"at-least spacing", [](ParaFormat* f) { f->lineSpacing = int16_t(0x4000 | 300); },
         [](const Pap& p) { EXPECT_EQ(360, p.dyaLine); }},
        {"body text", [](ParaFormat* f) { f->outlineLevel = 0; }, [](const Pap& p) { EXPECT_EQ(9, p.lvl); }},
        {"level 1", [](ParaFormat* f) { f->outlineLevel = 1; }, [](const Pap& p) { EXPECT_EQ(0, p.lvl); }},
        {"indents", [](ParaFormat* f) {
             f->leftIndent = 1200;
             f->firstLineIndent = -5;
             f->spaceAfter = 100;
         },
         [](const Pap& p) {
             EXPECT_EQ(1440, p.dxaLeft);
             EXPECT_EQ(-6, p.dxaLeft1);
             EXPECT_EQ(120u, p.dyaAfter);
         }},
        {"centred, no hyphenation, keep", [](ParaFormat* f) { f->flags = uint16_t((f->flags & ~0x1CF) | 0x2 | 0x100); },
         [](const Pap& p) {
             EXPECT_EQ(1, p.jc);
             EXPECT_EQ(1, p.fNoAutoHyph);
             EXPECT_EQ(1, p.fKeep);
             EXPECT_EQ(0, p.fKeepFollow);
         }},
        {"right aligned", [](ParaFormat* f) { f->flags = uint16_t((f->flags & ~0x3) | 0x1); },
         [](const Pap& p) { EXPECT_EQ(2, p.jc); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ParaFormat f = doc->paraFormats.items[0];
        c.change(&f);
        const int index = FindOrAddParaFormat(doc, &f, -1);
        ASSERT_GE(index, 0);
        Pap pap;
        ASSERT_EQ(1, ParaFormatToPap(&w, index, &pap, 0));
        c.check(pap);
    }
    Pap pap;
    EXPECT_EQ(0, ParaFormatToPap(&w, doc->paraFormats.count, &pap, 0)) << "an index beyond the table";
}

TEST(WordWriterParagraphs, BordersAndDropCaps) {
    WriterFixture t;
    Document* doc = t.doc.get();
    WordWriter& w = t.w;
    BorderFormat b{};
    InitBorderLines(&b.between, 1);
    InitBorderLines(&b.borders.top, 4);
    b.borders.top.type = 1;
    b.borders.top.width = 20;
    b.distances[0] = b.distances[1] = 200;  // left (no line) and top
    const int borders = FindOrAddBorderFormat(doc, &b);
    ASSERT_GT(borders, 0);
    FormatRecord drop{};
    drop.flags = 2;
    const int dropRecord = FindOrAddFormatRecord(doc, &drop);
    ASSERT_GT(dropRecord, 0);

    ParaFormat f = doc->paraFormats.items[0];
    f.borderFormat = int16_t(borders);
    f.formatRecord = int16_t(dropRecord);
    const int index = FindOrAddParaFormat(doc, &f, -1);
    Pap pap;
    ASSERT_EQ(1, ParaFormatToPap(&w, index, &pap, 0));
    EXPECT_NE(0, pap.brcTop.brcType);
    EXPECT_EQ(12, pap.brcTop.dptSpace) << "200 units are 12 points";
    EXPECT_EQ(0, pap.brcLeft.brcType);
    EXPECT_EQ(0, pap.brcLeft.dptSpace) << "a side without a line keeps no distance";
    EXPECT_EQ(2, pap.dcs.fdct) << "in the margin";
    EXPECT_EQ(1, pap.dcs.cLines) << "a letter of the paragraph's own size";
}

// Word has two kinds of drop cap; the third is kept in the word's high
// byte, which the writer's sprm carries and its reading gives back.
TEST(WordWriterParagraphs, EveryDropCapKindSurvivesTheSprm) {
    WriterFixture t;
    Document* doc = t.doc.get();
    const struct {
        uint8_t kind, fdct, high;
    } cases[] = {{1, 1, 0}, {2, 2, 0}, {3, 1, kDcsKindThree}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        FormatRecord drop{};
        drop.flags = c.kind;
        ParaFormat f = doc->paraFormats.items[0];
        f.formatRecord = int16_t(FindOrAddFormatRecord(doc, &drop));
        ASSERT_GT(f.formatRecord, 0);
        Pap pap;
        ASSERT_EQ(1, ParaFormatToPap(&t.w, FindOrAddParaFormat(doc, &f, -1), &pap, 0));
        EXPECT_EQ(c.fdct, pap.dcs.fdct);
        EXPECT_EQ(c.high, pap.dcs.high);
        uint8_t bytes[2] = {};
        uint32_t size = 0;
        ASSERT_EQ(1, PackDropCap(&pap.dcs, bytes, 2, &size));
        EXPECT_EQ(c.high, bytes[1]);
        Dcs back;
        ASSERT_EQ(2u, UnpackDropCap(&back, bytes, size));
        EXPECT_EQ(c.fdct, back.fdct);
        EXPECT_EQ(c.high, back.high);
    }
}
