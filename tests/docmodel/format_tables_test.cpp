/*
 * Tests the tables in which a document interns its formats: a record goes in, its index comes out,
 * an equal record gives the same index, and a new one takes a freed entry before the table grows.
 * Tests that need a document make a new one, which is why exact indices can be expected. Further
 * tests cover the merging of partial records, the formatting instructions inside paragraph text,
 * and cached pens and brushes. The last test sends the same requests to an indexed and an
 * unindexed document and compares the answers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "base/memory.h"
#include "docmodel/border_format.h"
#include "docmodel/char_attribute_set.h"
#include "docmodel/char_format.h"
#include "docmodel/document.h"
#include "docmodel/format_tables.h"
#include "docmodel/styles.h"
#include "docmodel/story.h"
#include "docmodel/para_format.h"
#include "graphics/pens_brushes.h"
#include "view/document_life.h"
#include "services/language_ids.h"
#include "docmodel/format_records.h"
#include "tests/support/docmodel_fixtures.h"
#include "tests/support/owned_document.h"

namespace {

// Entry 0 with another western size. The size must be above 0, since 0 or less marks an entry as
// free.
CharFormat SizedFormat(const Document* d, int size) {
    CharFormat f = d->charFormats.items[0];
    f.westernSize = int16_t(size);
    return f;
}
}  // namespace

TEST(CharFormatTable, HintThenEqualThenFreeThenGrowth) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    EXPECT_GE(GetPoolBlockSize(d->charFormats.items), 20 * sizeof(CharFormat));

    CharFormat a = SizedFormat(d, 240);
    ASSERT_EQ(FindOrAddCharFormat(d, &a, -1), 1);
    CharFormat b = SizedFormat(d, 280);
    ASSERT_EQ(FindOrAddCharFormat(d, &b, -1), 2);
    // Equal entry wins whatever the hint.
    EXPECT_EQ(FindOrAddCharFormat(d, &a, 2), 1);
    EXPECT_EQ(FindOrAddCharFormat(d, &a, 1), 1);
    EXPECT_EQ(FindOrAddCharFormat(d, &a, 500), 1);
    // Font-cache slot, masks and the raised size (while not shifted) are no identity.
    CharFormat a2 = a;
    a2.fontCacheSlot = 9;
    a2.attrMask = 0x1234;
    a2.raisedSize = 77;
    EXPECT_EQ(FindOrAddCharFormat(d, &a2, -1), 1);
    a2.baselineShift = 33;
    EXPECT_EQ(FindOrAddCharFormat(d, &a2, -1), 3);
    // A not-set raised size is stored as 0.
    CharFormat c = SizedFormat(d, 300);
    c.baselineShift = -20;
    c.raisedSize = kNotSet8;
    const int ci = FindOrAddCharFormat(d, &c, -1);
    EXPECT_EQ(d->charFormats.items[ci].raisedSize, 0);
    // c still holds the not-set raised size while the entry holds 0, so the search has to treat
    // the two as equal. Otherwise each request would add another entry.
    EXPECT_EQ(FindCharFormat(d, &c), ci);

    // An entry with size 0 or less is free and taken by the next new format.
    d->charFormats.items[2].westernSize = -5;
    CharFormat e = SizedFormat(d, 444);
    EXPECT_EQ(FindOrAddCharFormat(d, &e, -1), 2);
    EXPECT_EQ(d->charFormats.count, 5);
}

TEST(CharFormat, ComparisonsOverlaysAndInstructions) {
    CharFormat blank;
    InitCharFormat(&blank);
    EXPECT_EQ(blank.attrByteE, 0);
    EXPECT_EQ(blank.baselineShift, kShiftNotSet);
    EXPECT_EQ(CharFormatSetMask(&blank), 0x100000u);  // byte E is 0, not 255

    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    CharFormat base = d->charFormats.items[0];
    CharFormat bold = base;
    bold.attrFlags = 7;
    bold.westernSize = 240;
    // Bit 0x2 is the size and 0x80 the weight. Both follow the attribute numbers of the
    // instructions below as 1 << (n - 1): the size is attribute 2, the weight attribute 8.
    EXPECT_EQ(CharFormatDiffMask(&base, &bold), 0x80u | 0x2u);

    CharFormat overlay;
    InitCharFormat(&overlay);
    overlay.attrFlags = 0x0080;  // italic only
    // Mask bits are not flag bits. A set bit means not set; bit 0x0004 stands for italic, whose
    // flag is 0x0080, and bit 0x0001 for the weight in the low four flag bits. Only italic is
    // decided here, so the target's weight 4 stays and 4 | 0x80 gives 0x0084.
    overlay.attrMask = uint16_t(0xFFFF & ~0x0004);
    overlay.textColour = 5;
    CharFormat target = base;
    ApplyCharFormatOverlay(&overlay, &target);
    EXPECT_EQ(target.attrFlags, 0x0084);
    EXPECT_EQ(target.textColour, 5);
    EXPECT_EQ(target.westernSize, 167);
    EXPECT_EQ(target.attrByteE, 0);

    CharFormat merged = bold;
    UnsetDifferingCharFormatFields(&base, &merged);
    EXPECT_EQ(merged.westernSize, kNotSet16);
    EXPECT_EQ(merged.westernFont, 0);
    EXPECT_TRUE(merged.attrMask & 0x0001);

    CharFormat kept = bold;
    kept.baselineShift = -10;
    // Bit 0x2 keeps the size and unsets the other fields checked here. The shift becomes
    // kShiftNotSet but the font kNotSet16, so a test for not set must use the constant of its
    // field.
    KeepCharFormatFieldsByMask(&kept, 0x2);
    EXPECT_EQ(kept.baselineShift, kShiftNotSet);
    EXPECT_EQ(kept.westernSize, 240);
    EXPECT_EQ(kept.westernFont, kNotSet16);

    // Instructions: size, weight, then reset to the paragraph mark's size;
    // a revision index beyond the table is rewritten to 0.
    Paragraph* p = AppendTestParagraph(
        d, &d->body,
        Concat({Units(L"a"), FormatEscape(2, 300), FormatEscape(8, 7), Units(L"b"), FormatEscape(2, 0x8000),
                FormatEscape(24, 55), Units(L"c")}));
    // Each instruction takes 4 units, so a is unit 0, the size 1 to 4, the weight 5 to 8 and b
    // unit 9. Position 9 lies after both instructions; position 1 lies before them and still has
    // the mark's size 167.
    CharFormat at;
    GetCharFormatAt(d, p, 1, &at);
    EXPECT_EQ(at.westernSize, 167);
    GetCharFormatAt(d, p, 9, &at);
    EXPECT_EQ(at.westernSize, 300);
    EXPECT_EQ(at.attrFlags & 0xF, 7);
    GetCharFormatAt(d, p, p->length, &at);
    EXPECT_EQ(at.westernSize, 167);
    EXPECT_EQ(at.deletionRevision, 0);
    // The value is the third unit of an instruction. The last one starts at 14, so its 55 stood at
    // 16; reading the format has changed the paragraph's text.
    EXPECT_EQ(p->text[16], 0);
    const int interned = GetCharFormatAt(d, p, 9, nullptr);
    ASSERT_GT(interned, 0);
    EXPECT_EQ(d->charFormats.items[interned].westernSize, 300);
}

TEST(ParaFormatTable, FreeBitAndDiffMask) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    ParaFormat p = d->paraFormats.items[0];
    p.leftIndent = 720;
    // The free bit of the record handed in is no part of its identity and is not stored, or the
    // new entry would be up for reuse at once.
    p.flags |= kParaFormatFree;
    const int i = FindOrAddParaFormat(d, &p, -1);
    ASSERT_EQ(i, 1);
    EXPECT_FALSE(d->paraFormats.items[i].flags & kParaFormatFree);
    EXPECT_EQ(FindOrAddParaFormat(d, &p, 0), 1);
    d->paraFormats.items[1].flags |= kParaFormatFree;
    ParaFormat q = d->paraFormats.items[0];
    q.spaceAfter = 100;
    EXPECT_EQ(FindOrAddParaFormat(d, &q, -1), 1);

    ParaFormat a = d->paraFormats.items[0];
    ParaFormat b = a;
    b.listStyle = 3;
    EXPECT_EQ(ParaFormatDiffMask(&a, &b), 0x400000u | 0x800000u | 0x1u);
    b = a;
    b.flags = 0x0002 | kParaHyphenationOn;
    b.outlineLevel = 2;
    EXPECT_EQ(ParaFormatDiffMask(&a, &b), 0x2000u | 0x80000u);
}

TEST(ByteFields, PartialRecordOperations) {
    uint8_t a[3] = {1, 2, 3};
    uint8_t b[3] = {1, 2, 3};
    EXPECT_EQ(UnsetDifferingBytes(a, b, 3), 0);
    EXPECT_EQ(b[2], 3);
    b[1] = 9;
    EXPECT_EQ(UnsetDifferingBytes(a, b, 3), 1);
    EXPECT_EQ(b[1], 0xFF);
    // 0xFF is the not-set byte and matches any value, so {1, 2, 3} and {1, 0xFF, 3} are
    // compatible. A 4 against the 1 is a real conflict.
    EXPECT_EQ(ByteFieldsCompatible(a, b, 3), 1);
    b[0] = 4;
    EXPECT_EQ(ByteFieldsCompatible(a, b, 3), 0);
    // The source comes first. Its 0xFF is skipped, so a[1] keeps its 2 while a[0] takes the 4.
    CopySetBytes(b, a, 3);
    EXPECT_EQ(a[0], 4);
    EXPECT_EQ(a[1], 2);
    const uint32_t masks[2] = {0x3, 0x40};
    const uint32_t guards[2] = {0x100, 0x200};
    // Guard 0x100 is clear, so group 0x3 takes the first argument's 1 in place of the second's 2.
    // Guard 0x200 is set, so group 0x40 keeps the second's 0. The guard bit itself does not reach
    // the result.
    EXPECT_EQ(MergeFlagGroups(0x41 | 0x200, 0x2, masks, guards, 2), 0x1u);
}

TEST(AttributeSets, InterningConversionAndMerging) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    CharAttributeSet s;
    InitCharAttributeSet(&s);
    s.fields[1] = 0;
    const int first = FindOrAddCharAttributeSet(d, &s, -1);
    ASSERT_GE(first, 0);
    CharAttributeSet masked = s;
    masked.attrMask = 0;
    EXPECT_EQ(FindOrAddCharAttributeSet(d, &masked, -1), first);

    // A free entry equal to the set becomes used again; a new set takes the
    // last free entry.
    const int count = d->attributeSets.count;
    CharAttributeSet t1 = s, t2 = s;
    t1.fields[3] = 4;
    t2.fields[3] = 5;
    const int i1 = FindOrAddCharAttributeSet(d, &t1, -1);
    const int i2 = FindOrAddCharAttributeSet(d, &t2, -1);
    d->attributeSets.items[i1].slotFlags |= kAttrSetFree;
    d->attributeSets.items[i2].slotFlags |= kAttrSetFree;
    // Unlike a border format, a freed set can be matched: its old index is given back and the free
    // bit cleared, so no second copy is added.
    EXPECT_EQ(FindOrAddCharAttributeSet(d, &t1, -1), i1);
    EXPECT_FALSE(d->attributeSets.items[i1].slotFlags & kAttrSetFree);
    CharAttributeSet t3 = s;
    t3.fields[3] = 6;
    EXPECT_EQ(FindOrAddCharAttributeSet(d, &t3, -1), i2);
    EXPECT_EQ(d->attributeSets.count, count + 2);

    // Format -> set -> format keeps all but the revision references.
    CharFormat f = d->charFormats.items[0];
    f.insertionRevision = 3;
    f.textColour = 9;
    CharAttributeSet conv;
    CharFormatToAttributeSet(&f, &conv);
    CharFormat back;
    AttributeSetToCharFormat(&conv, &back);
    EXPECT_EQ(back.insertionRevision, kNotSet16);
    EXPECT_EQ(back.textColour, 9);
    EXPECT_EQ(back.asianFont, f.asianFont);
    EXPECT_EQ(back.attrByteB, 50);

    // Differences of equal formats: everything not set.
    const int none = CharFormatAttributeDiff(d, &f, &f);
    ASSERT_GE(none, 0);
    for (int i = 0; i < 13; ++i) EXPECT_EQ(d->attributeSets.items[none].fields[i], kNotSet16);
    EXPECT_EQ(d->attributeSets.items[none].attrMask & 0x1FF, 0x1FF);

    // Merging an overlay that sets only the weight.
    CharAttributeSet weight;
    InitCharAttributeSet(&weight);
    weight.attrFlags = 7;
    // Clearing bit 0x0001 is what makes the weight count; with the bit set the 7 would be taken as
    // not set.
    weight.attrMask = uint16_t(0xFFFF & ~0x0001);
    const int merged = MergeCharAttributeSet(d, &weight, first);
    ASSERT_GE(merged, 0);
    EXPECT_EQ(d->attributeSets.items[merged].attrMask, uint16_t(0xFFFF & ~0x0001));
    EXPECT_EQ(d->attributeSets.items[merged].attrFlags & 0xF, 7);
    EXPECT_EQ(d->attributeSets.items[merged].fields[1], 0);
}

TEST(Borders, LinesShadingAndInterning) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    BorderLine dbl = {2, 0, 10, 5, 20, 0};
    BorderSet set;
    InitBorders(&set);
    set.top = dbl;
    int widths[4];
    GetBorderSetWidths(&set, widths);
    // Index 1 is the top side: width 10, gap 5 and second width 20 make 35. Adding the 50 handed
    // in below gives the extent 85.
    EXPECT_EQ(widths[1], 35);
    EXPECT_EQ(widths[0], 0);
    EXPECT_EQ(GetBorderLineExtent(&dbl, 50), 85);
    SwapDoubleBorderLines(&set);
    EXPECT_EQ(set.top.width, 20);
    EXPECT_EQ(set.top.secondWidth, 10);

    // A single line with any gap interns to the same entry.
    BorderFormat f = d->borderFormats.items[0];
    f.borders.top = BorderLine{1, 0, 17, 99, 3, 0};
    const int single = FindOrAddBorderFormat(d, &f);
    ASSERT_EQ(single, 1);
    f.borders.top.gap = 17;
    f.borders.top.secondWidth = 17;
    EXPECT_EQ(FindOrAddBorderFormat(d, &f), single);
    // A free entry is never equal to a live record; a new record takes it.
    d->borderFormats.items[single].flags |= kBorderFormatFree;
    BorderFormat g = d->borderFormats.items[0];
    g.borders.left = BorderLine{1, 0, 30, 17, 17, 4};
    EXPECT_EQ(FindOrAddBorderFormat(d, &g), single);
    EXPECT_EQ(d->borderFormats.items[single].borders.left.width, 30);
    // Refilling the entry must also take away the free bit, or the next new record could overwrite
    // it.
    EXPECT_EQ(d->borderFormats.items[single].flags, 0);

    // Merging a format without lines into a not-set record keeps distances and extent.
    BorderFormat acc;
    InitBorderFormatNotSet(&acc);
    acc.distances[0] = 77;
    acc.extentMode = 1;
    MergeBorderFormatDifferences(&d->borderFormats.items[0], &acc);
    EXPECT_EQ(acc.distances[0], 77);
    EXPECT_EQ(acc.extentMode, 1);

    // Object formats: second percentage is no identity.
    ObjectFormat o;
    InitObjectFormat(&o);
    o.shading = Shading{0, 1, 50, 10, 3, 7};
    const int oi = FindOrAddObjectFormat(d, &o);
    ASSERT_EQ(oi, 1);
    o.shading.percent2 = 90;
    EXPECT_EQ(FindOrAddObjectFormat(d, &o), oi);
    o.shading.percent = 60;
    EXPECT_EQ(FindOrAddObjectFormat(d, &o), 2);

    // Overlay of partial lines and shading.
    BorderLine partial[1];
    InitBorderLinesNotSet(partial, 1);
    partial[0].colour = 6;
    BorderLine line = {1, 0, 17, 17, 17, 0};
    OverlayBorderLines(partial, &line, 1);
    EXPECT_EQ(line.type, 1);
    EXPECT_EQ(line.colour, 6);
    BorderLine other = {2, 0, 10, 5, 20, 1};
    EXPECT_TRUE(MergeBorderLineDifferences(&dbl, &other));
    EXPECT_EQ(other.colour, kNotSet16);
    EXPECT_EQ(other.gap, 5);
}

TEST(FormatRecords, InterningByKind) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    FormatRecord r = {0, 0, {5, 6, 7, 8}, 3};
    EXPECT_EQ(FindOrAddFormatRecord(d, &r), 0);  // kind 0 is the default entry
    FormatRecord k1 = {1, 0, {3, 0, 0, 0}, 0};
    const int i1 = FindOrAddFormatRecord(d, &k1);
    ASSERT_EQ(i1, 1);
    EXPECT_EQ(d->formatRecords.count, 2);
    EXPECT_EQ(GetPoolBlockSize(d->formatRecords.items) / sizeof(FormatRecord) >= 2, true);
    FormatRecord k2 = k1;
    k2.values[0] = 4;
    EXPECT_EQ(FindOrAddFormatRecord(d, &k2), 2);
    d->formatRecords.items[1].flags |= kFormatRecordFree;
    FormatRecord k3 = k1;
    k3.values[1] = 9;
    EXPECT_EQ(FindOrAddFormatRecord(d, &k3), 1);

    FormatRecord change;
    InitFormatKey(&change);
    change.flags = 3;
    change.values[2] = 11;
    // Only what is set in change replaces the values of record 2: the kind becomes 3 and values[2]
    // becomes 11, while values[0] keeps its 4. The returned index is used from here on, as it need
    // not be 2.
    const int changed = ChangeFormatRecord(d, 2, &change);
    ASSERT_GE(changed, 0);
    EXPECT_EQ(d->formatRecords.items[changed].flags & kFormatRecordKind, 3);
    EXPECT_EQ(d->formatRecords.items[changed].values[0], 4);
    EXPECT_EQ(d->formatRecords.items[changed].values[2], 11);

    DocPtr other(NewDocument(nullptr, 0));
    const int copied = CopyFormatRecordToDocument(d, other.get(), changed);
    ASSERT_GE(copied, 1);
    EXPECT_EQ(other->formatRecords.items[copied].values[2], 11);
}

TEST(Borders, CachedPensAndShadingBrushes) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    PenObject* pen = CreateBorderLinePen(d, 17, 0);
    ASSERT_NE(pen, nullptr);
    // Same arguments, same object: the pen comes from a cache and is shared by its callers.
    // FreeBorderPens below ends the life of such pens, so pen must not be used after it.
    EXPECT_EQ(CreateBorderLinePen(d, 17, 0), pen);
    EXPECT_NE(CreateBorderLinePen(d, 34, 0), pen);

    Shading s;
    InitShading(&s);
    EXPECT_EQ(CreateShadingBrush(d, &s, false), nullptr);  // no pattern
    s = Shading{0, 1, 100, 0, 1, 7};
    BrushObject* solid = CreateShadingBrush(d, &s, false);
    ASSERT_NE(solid, nullptr);
    EXPECT_EQ(solid->style, uint32_t(kBrushSolid));
    EXPECT_EQ(CreateShadingBrush(d, &s, false), solid);
    // At 100 percent the brush was solid. At 99 it is a shade, and the percentage is passed on in
    // hatch.
    s.percent = 99;
    BrushObject* mixed = CreateShadingBrush(d, &s, false);
    ASSERT_NE(mixed, nullptr);
    EXPECT_EQ(mixed->style, uint32_t(kBrushShade));
    EXPECT_EQ(mixed->hatch, 99u);
    s.pattern = 15;
    EXPECT_EQ(CreateShadingBrush(d, &s, false), nullptr);
    FreeBorderPens();
}

TEST(CharFormat, InstructionsBetweenFormatsRoundTrip) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    const CharFormat mark = d->charFormats.items[0];
    // Room for one instruction of 4 units for each attribute.
    uint16_t buffer[4 * kCharAttributeCount];
    EXPECT_EQ(BuildCharFormatInstructions(d, 0, &mark, &mark, buffer), 0);

    // From the mark format to bold, 15 pt, colour 5, lowered: applying the
    // written instructions gives the target again.
    CharFormat target = mark;
    target.attrFlags = 7;
    target.westernSize = 250;
    target.textColour = 5;
    target.baselineShift = -25;
    target.raisedSize = 60;
    target.extraFlags = 0x10;
    target.extraMask = 0;
    const int n = BuildCharFormatInstructions(d, 0, &mark, &target, buffer);
    EXPECT_EQ(n % 4, 0);
    std::vector<uint16_t> units(buffer, buffer + n);
    Paragraph* p = AppendTestParagraph(d, &d->body, Concat({units, Units(L"x")}));
    CharFormat at;
    GetCharFormatAt(d, p, p->length, &at);
    at.extraMask = 0;
    EXPECT_TRUE(CharFormatsEqual(&at, &target));
    int lead = 0;
    const int start = GetParagraphStartFormat(d, p, &lead);
    EXPECT_EQ(lead, n);
    EXPECT_EQ(d->charFormats.items[start].westernSize, 250);

    // Back to the mark format: every instruction resets (value 0x8000).
    const int back = BuildCharFormatInstructions(d, 0, &target, &mark, buffer);
    ASSERT_GT(back, 0);
    for (int i = 0; i < back; i += 4) EXPECT_EQ(buffer[i + 2], 0x8000) << "attribute " << buffer[i + 1];

    // A reset instruction moved under another base keeps the old look.
    Paragraph* q = AppendTestParagraph(d, &d->body, Concat({FormatEscape(2, 0x8000), FormatEscape(3, 0x8000), Units(L"y")}));
    CharFormat other = mark;
    other.westernSize = 400;
    const int otherIndex = FindOrAddCharFormat(d, &other, -1);
    ResolveResetInstructions(d, otherIndex, 0, q);
    // Base 0 has size 167 and the new base 400, so the reset at unit 2 becomes an explicit 167.
    // Units 2 and 6 are the values, each the third unit of its instruction.
    EXPECT_EQ(q->text[2], 167);
    EXPECT_EQ(q->text[6], 0x8000);  // colour equal in both bases

    // Changing only the style to the paragraph's own writes one reset.
    CharacterStyle strong{};
    CharFormat strongFormat = mark;
    strongFormat.charStyle = 1;
    strongFormat.attrFlags = 7;
    strong.charFormat = int16_t(FindOrAddCharFormat(d, &strongFormat, -1));
    ASSERT_EQ(AddCharacterStyle(d, &strong), 1);
    // The weights differ too, 7 against 4, yet no instruction is written for them: resetting the
    // style, attribute 0, takes its weight away as well.
    const int written = BuildCharFormatInstructions(d, 0, &strongFormat, &mark, buffer);
    ASSERT_EQ(written, 4);
    EXPECT_EQ(buffer[1], 0);
    EXPECT_EQ(buffer[2], 0x8000);

    // Overlay onto an index interns the result.
    CharFormat overlay;
    InitCharFormat(&overlay);
    overlay.textColour = 9;
    const int over = ApplyOverlayToCharFormatIndex(d, &overlay, 0);
    ASSERT_FALSE(over & 0x8000);
    EXPECT_EQ(d->charFormats.items[over].textColour, 9);
    EXPECT_EQ(d->charFormats.items[over].westernSize, 167);

    CharFormat scaled = mark;
    // The first record is the source: 250 * 50 / 100 = 125. Bit 0x4 leaves the colour at the
    // mark's 0 instead of the source's 5.
    CopyCharFormatExcept(&target, &scaled, 0x4 /* keep colour */, 50);
    EXPECT_EQ(scaled.westernSize, 125);
    EXPECT_EQ(scaled.textColour, 0);
    EXPECT_EQ(scaled.attrFlags & 0xF, 7);
    EXPECT_TRUE(SizeEqualsScaled(&scaled, &target, 50));
}

TEST(CharFormat, DescriptionAndLanguage) {
    DocPtr doc(NewDocument(nullptr, 0));
    Document* d = doc.get();
    CharFormat f = d->charFormats.items[0];
    f.westernSize = 190;  // 11.4 points
    wchar_t text[256] = {};
    EXPECT_EQ(DescribeCharFormat(d, &f, text, 256), 1);
    const std::wstring description(text);
    // 200 units are 12 points, so 190 * 12 / 200 = 11.4. The 11 and the 4 are looked for apart, so
    // the checks hold whatever separates them.
    EXPECT_EQ(description.rfind(L"Times New Roman, 11", 0), 0u) << description.c_str();
    EXPECT_NE(description.find(L"4 "), std::wstring::npos) << description.c_str();

    wchar_t small[12] = {};
    // Twelve characters cannot hold even the face name, so the text is replaced by dots and the
    // result is 0.
    EXPECT_EQ(DescribeCharFormat(d, &f, small, 12), 0);
    EXPECT_EQ(std::wstring(small), L"...");

    CharFormat partial;
    InitCharFormat(&partial);
    wchar_t none[16] = {};
    EXPECT_EQ(DescribeCharFormat(d, &partial, none, 16), 1);
    EXPECT_EQ(none[0], 0);

    f.westernLanguage = 1031;
    f.complexLanguage = 1037;
    EXPECT_EQ(GetCharLanguage(&f, L'a'), GetBaseLanguageId(1031));
    EXPECT_EQ(GetCharLanguage(&f, wchar_t(0x05D0)), GetBaseLanguageId(1037));
}

// While a document is read its formats are found through an index: every
// answer must be the walk's (the lowest equal entry, else the lowest free
// one, else a new one), whatever the table holds.
TEST(CharFormatTable, TheReadsIndexAnswersAsTheWalkDoes) {
    DocPtr indexed(NewDocument(nullptr, 0)), walked(NewDocument(nullptr, 0));
    ASSERT_EQ(BeginCharFormatIndex(indexed.get()), 1);
    EXPECT_EQ(BeginCharFormatIndex(walked.get()), 0) << "one read holds the index";
    auto run = [](Document* d, std::vector<int>* answers) {
        // The table as a file gives it: free entries (the size 0 or
        // negative) and an entry equal to an earlier one.
        DocTable<CharFormat>& t = d->charFormats;
        // A copy and not a reference, because growing the table can move its block.
        const CharFormat first = t.items[0];
        t.items = static_cast<CharFormat*>(GrowDocumentTable(d, t.items, 79, sizeof(CharFormat), 80, true));
        ASSERT_NE(t.items, nullptr);
        for (int i = 1; i < 60; ++i) {
            t.items[i] = first;
            t.items[i].westernSize = int16_t(100 + i);
        }
        t.count = 60;
        // Written straight into the table after the index was begun, so no call tells the index of
        // these entries. 103 must give entry 3 and not its equal at 40; 300 is new and takes 5,
        // the lowest free entry.
        t.items[5].westernSize = 0;
        t.items[9].westernSize = -109;
        t.items[20].westernSize = -120;
        t.items[30].westernSize = -130;
        t.items[40] = t.items[3];
        // The order matters: entry 30 is free with -130 until the step for 140 gives it its size
        // back. The request for 130 that follows must then find entry 30.
        for (int size : {103, 300, 120, 140, 130, 103, 159, 303, 301}) {
            CharFormat f = SizedFormat(d, size);
            answers->push_back(FindOrAddCharFormat(d, &f, -1));
            // Painting gives a free entry its size back.
            if (size == 140) t.items[30].westernSize = 130;
        }
        CharFormat shifted = SizedFormat(d, 120);
        shifted.baselineShift = 30;
        shifted.raisedSize = kNotSet8;
        answers->push_back(FindOrAddCharFormat(d, &shifted, -1));
        // The first call stores raised size 0 for the not-set one; the second must find that entry
        // and give the same index.
        answers->push_back(FindOrAddCharFormat(d, &shifted, -1));
        for (int size = 400; size < 600; ++size) {
            // 28 of the 200 sizes are multiples of 7 and ask for 150, which entry 50 holds. The
            // other 172 are new and take the table past the 80 entries it was grown to.
            CharFormat f = SizedFormat(d, size % 7 ? size : 150);
            answers->push_back(FindOrAddCharFormat(d, &f, -1));
        }
    };
    std::vector<int> a, b;
    run(indexed.get(), &a);
    run(walked.get(), &b);
    EndCharFormatIndex(indexed.get());
    EXPECT_EQ(a, b);
    // The counts are checked first so that the loop stays inside both tables.
    ASSERT_EQ(indexed->charFormats.count, walked->charFormats.count);
    for (int i = 0; i < indexed->charFormats.count; ++i)
        EXPECT_TRUE(CharFormatsEqual(&indexed->charFormats.items[i], &walked->charFormats.items[i])) << i;
}
