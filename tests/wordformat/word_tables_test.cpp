// The tables of a Word document from byte fixtures: plexes, the piece
// table and its complex part, the stylesheet, formatted disk pages and the
// string tables, damaged counts included; and their writing halves read
// back from a compound file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "tests/support/shell_language_builder.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "wordformat/word_code_pages.h"
#include "wordformat/word_disk_pages.h"
#include "wordformat/word_clx.h"
#include "wordformat/word_plex.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_string_tables.h"
#include "wordformat/word_stylesheet.h"

namespace {

// Builds byte fixtures field by field. Every append returns the object, so a chain reads in stored
// order. Values go low byte first: u16(0x0102) stores 02 01, and u32 is two such words. text16
// stops before the terminator, so a fixture that needs one adds u16(0) itself.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& u8(uint32_t v) { b.push_back(uint8_t(v)); return *this; }
    Bytes& u16(uint32_t v) { u8(v); return u8(v >> 8); }
    Bytes& u32(uint32_t v) { u16(v); return u16(v >> 16); }
    Bytes& raw(std::initializer_list<uint8_t> v) { b.insert(b.end(), v); return *this; }
    Bytes& text16(const wchar_t* t) { for (; *t; ++t) u16(*t); return *this; }
    uint32_t size() const { return uint32_t(b.size()); }
    const uint8_t* data() const { return b.data(); }
};

// A plex is n + 1 positions followed by n elements of cb bytes. Byte k of element i is 0x10 * i +
// k, so with cb 2 element 1 is 0x10 0x11 and can be told from element 0. A single position
// produces no element.
Bytes Plex(std::initializer_list<uint32_t> positions, uint32_t cb) {
    Bytes p;
    for (uint32_t at : positions) p.u32(at);
    for (size_t i = 0; i + 1 < positions.size(); ++i)
        for (uint32_t k = 0; k < cb; ++k) p.u8(uint8_t(0x10 * i + k));
    return p;
}

}  // namespace

// Three positions make two elements; the last position, 20, only closes the second one. Exact
// lookups, lookups at or before a position and the next boundary are each tried on a position,
// between two and at the end.
TEST(WordPlex, LookupsOfPositionsAndRanges) {
    Bytes p = Plex({0, 10, 20}, 2);
    WordPlc plc;
    ASSERT_EQ(1, plc.ReadBytes(p.data(), p.size(), 2));
    ASSERT_EQ(2, plc.GetCount());
    EXPECT_EQ(1, plc.FindIndex(10));
    EXPECT_EQ(plc.GetData(1), plc.GetDataAt(10));
    EXPECT_EQ(20u, plc.FindNextBoundary(10));
    // FindIndex wants an exact position, so 15 is not found, while the lookup at or before it
    // gives the element that starts at 10.
    EXPECT_EQ(-1, plc.FindIndex(15));
    EXPECT_EQ(nullptr, plc.GetDataAt(15));
    EXPECT_EQ(plc.GetData(1), plc.GetDataAtOrBefore(15));
    EXPECT_EQ(20u, plc.FindNextBoundary(15));
    EXPECT_EQ(1, plc.FindLastIndexBefore(15));
    // No element starts at the closing position, and no boundary follows it, but the lookup at or
    // before it still gives the last element.
    EXPECT_EQ(nullptr, plc.GetDataAt(20));
    EXPECT_EQ(plc.GetData(1), plc.GetDataAtOrBefore(20));
    EXPECT_EQ(kNoBoundary, plc.FindNextBoundary(20));
    EXPECT_EQ(nullptr, plc.GetData(2));

    Bytes equal = Plex({0, 5, 5, 10}, 1);
    ASSERT_EQ(1, plc.ReadBytes(equal.data(), equal.size(), 1)) << "equal positions stay";
    EXPECT_EQ(2, plc.FindIndex(5)) << "the probe meets index 2 first";
}

// The next boundary after a position between a table's positions, against
// the plain walk down from the table's end: read tables with equal
// positions, probes before the first and after the last; and a table being
// written whose positions go down, which keeps the walk.
TEST(WordPlex, NextBoundaryAsThePlainWalkFindsIt) {
    // Probes between positions (a position itself is found exactly).
    auto plain = [](const std::vector<uint32_t>& at, uint32_t p) {
        // There is one element fewer than there are positions, so count is also the index of the
        // closing position.
        const int32_t count = int32_t(at.size()) - 1;
        int32_t i = count;
        while (at[i] > p && i != 0) --i;
        // A probe before the first position gives -1, so that at[i + 1] is the first position
        // itself. For {5, 5, 5, 9} and probe 3 the answer is 5.
        if (i == 0 && at[0] > p) i = -1;
        // If the walk never moved, the probe is past the closing position and no boundary follows.
        // For {0, 10, 20}, probe 15 stops at index 1 and answers 20, and probe 25 answers none.
        return i == count ? kNoBoundary : at[i + 1];
    };
    // The tables have equal positions at the start, in the middle and throughout, and some begin
    // above 0 so that probes can fall before them.
    const std::vector<std::vector<uint32_t>> tables = {
        {0, 10, 20}, {5, 5, 5, 9}, {3, 7, 7, 7, 12, 40}, {100, 200}, {0, 0}};
    for (const std::vector<uint32_t>& at : tables) {
        Bytes p;
        for (uint32_t v : at) p.u32(v);
        WordPlc plc;
        // Element size 0 makes a table of positions alone.
        ASSERT_EQ(1, plc.ReadBytes(p.data(), p.size(), 0));
        for (uint32_t probe = 0; probe <= 210; ++probe)
            if (std::find(at.begin(), at.end(), probe) == at.end()) {
                ASSERT_EQ(plain(at, probe), plc.FindNextBoundary(probe)) << "probe " << probe << " first " << at[0];
            }
    }
    WordPlc written;
    ASSERT_EQ(1, written.Read(0, 0, 0, nullptr, 1));
    // A table being written accepts starts that go down; the same order is refused when a table is
    // read.
    for (uint32_t start : {30u, 10u, 20u}) ASSERT_EQ(1, written.AddEntry(nullptr, start, nullptr));
    ASSERT_EQ(1, written.SetLastPosition(25));
    // The walk down from the end stops at the first position not after the probe.
    const std::pair<uint32_t, uint32_t> walked[] = {{5, 30}, {10, 20}, {22, 25}, {27, kNoBoundary}};
    // The positions are 30, 10, 20, 25. Probe 27 has no boundary although 30 is larger, because
    // the walk stops at once on the closing 25; a binary search could answer differently, since it
    // relies on sorted positions.
    for (const auto& [probe, next] : walked) EXPECT_EQ(next, written.FindNextBoundary(probe)) << "probe " << probe;
}

// A refused table leaves the object empty, and the same object can then load another one.
TEST(WordPlex, DamagedTablesAreRefused) {
    Bytes down = Plex({0, 10, 5}, 2);
    WordPlc plc;
    EXPECT_EQ(0, plc.ReadBytes(down.data(), down.size(), 2)) << "positions going down";
    EXPECT_EQ(0, plc.GetCount());
    // One position is 4 bytes, while the smallest table with element size 2 needs two positions
    // and one element, 10 bytes.
    Bytes lone = Plex({7}, 0);
    EXPECT_EQ(0, plc.ReadBytes(lone.data(), lone.size(), 2)) << "lcb below cb + 8";
    Bytes positions = Plex({0, 3, 9}, 0);
    ASSERT_EQ(1, plc.ReadBytes(positions.data(), positions.size(), 0));
    // With element size 0 there is no data to point at, even for a valid index.
    EXPECT_EQ(nullptr, plc.GetData(0));

    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"plex.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    Bytes p = Plex({0, 10, 20}, 2);
    scratch.stream->Write(p.data(), p.size());
    // The plex is 16 bytes long, as is the stream, so reading the full length from offset 4 would
    // end 4 bytes past it.
    EXPECT_EQ(0, plc.Read(4, p.size(), 2, scratch.stream, 0)) << "a plex past its stream";
    EXPECT_EQ(1, plc.Read(0, p.size(), 2, scratch.stream, 0));
}

// Position i is 3 * i and element i holds the number i, so each lookup can be checked against its
// own index.
TEST(WordPlex, LargeTablesSearchBlockByBlock) {
    Bytes p;
    for (uint32_t i = 0; i <= 5000; ++i) p.u32(i * 3);
    for (uint32_t i = 0; i < 5000; ++i) p.u32(i);
    WordPlc plc;
    ASSERT_EQ(1, plc.ReadBytes(p.data(), p.size(), 4));
    // The probes sit around 2048 and on its double 4096, where a search by blocks changes block,
    // and on the first and last elements.
    for (uint32_t i : {0u, 2047u, 2048u, 2049u, 4096u, 4999u}) {
        EXPECT_EQ(int32_t(i), plc.FindIndex(i * 3));
        // One past a position lies between two positions, so this goes through the inexact lookup
        // and must still give element i.
        EXPECT_EQ(i, LoadU32(plc.GetDataAtOrBefore(i * 3 + 1)));
    }
}

// A table is built at offset 16 of a stream and must be freed before the reader opens it, because
// the write happens then.
TEST(WordPlex, BuiltTablesWriteAndReadBack) {
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"plex.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    {
        WordPlc built;
        ASSERT_EQ(1, built.Read(16, 0, 4, scratch.stream, 1));
        EXPECT_EQ(0u, built.GetByteSize());
        EXPECT_EQ(1, built.Write()) << "an empty table writes nothing";
        const uint8_t a[4] = {1, 2, 3, 4}, b[4] = {5, 6, 7, 8};
        // A closing position needs an element to close.
        EXPECT_EQ(0, built.SetLastPosition(9)) << "no element yet";
        ASSERT_EQ(1, built.AddEntry(a, 0, nullptr));
        ASSERT_EQ(1, built.SetLastPosition(40));
        // The closing position 40 has to go before another element is added, or it would stand
        // between the starts 0 and 25.
        ASSERT_EQ(1, built.RemoveLastPosition());
        ASSERT_EQ(1, built.AddEntry(b, 25, nullptr));
        ASSERT_EQ(1, built.SetLastPosition(50));
        // Three positions and two 4-byte elements: 12 + 8 = 20, the length the reader is given
        // below.
        EXPECT_EQ(20u, built.GetByteSize());
    }  // written when freed
    WordPlc back;
    ASSERT_EQ(1, back.Read(16, 20, 4, scratch.stream, 0));
    ASSERT_EQ(2, back.GetCount());
    EXPECT_EQ(25u, back.GetPosition(1));
    EXPECT_EQ(50u, back.GetPosition(2));
    EXPECT_EQ(5, back.GetData(1)[0]);
}

namespace {

// Makes a complex part with one piece covering positions 0 to end. The bytes in before go in front
// of the piece table, to test what the parser does with leading data.
Bytes PieceClx(uint32_t fc, uint32_t end, std::initializer_list<uint8_t> before = {}) {
    Bytes clx;
    clx.raw(before);
    // Tag 2 opens the piece table. Its length is 16: two 4-byte positions and one 8-byte
    // descriptor, in which fc follows a leading word.
    clx.u8(2).u32(4 * 2 + 8);
    clx.u32(0).u32(end);
    clx.u16(0).u32(fc).u16(0);
    return clx;
}

}  // namespace

// Bit 30 of fc marks one-byte text, and the remaining value is then twice the stream offset: 0x800
// gives 0x400, and position 50 gives 0x400 + 50 = 0x432.
TEST(WordPieceTable, PositionsMapToStreamOffsetsByWidth) {
    WordClx clx;
    Bytes eight = PieceClx(0x40000000 | 0x800, 100);
    ASSERT_EQ(1, clx.ParseBytes(eight.data(), eight.size()));
    WordPieceTable* t = clx.GetPieceTable();
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(0x400u, t->GetStreamOffset(0));
    EXPECT_EQ(0x432u, t->GetStreamOffset(50));
    // The end of the text still has an offset, which callers can use as a limit, but no piece
    // contains it, and the position after it answers 0.
    EXPECT_EQ(0x464u, t->GetStreamOffset(100));
    EXPECT_EQ(0u, t->GetStreamOffset(101));
    EXPECT_EQ(-1, t->FindPiece(100));
    // Starts at a value the call does not produce, so reading 0 afterwards shows that it was
    // written.
    int wide = 7;
    EXPECT_EQ(0x400u, t->GetPieceOffset(0, &wide));
    EXPECT_EQ(0, wide);
    EXPECT_EQ(0x464u, t->GetPieceStreamEnd(0));

    WordClx sixteen;
    Bytes w = PieceClx(0x800, 100, {0x00});  // a leading unknown byte is skipped
    ASSERT_EQ(1, sixteen.ParseBytes(w.data(), w.size()));
    // In 16-bit text each position takes two bytes: 0x800 + 2 * 50 = 0x864.
    EXPECT_EQ(0x864u, sixteen.GetPieceTable()->GetStreamOffset(50));
    EXPECT_EQ(0x8C8u, sixteen.GetPieceTable()->GetStreamOffset(100));
}

TEST(WordPieceTable, OlderDocumentsGetTheWord97Form) {
    WordClx clx;
    Bytes b = PieceClx(0x600, 10);
    // Load finds no stream and answers 0, but it tells the object that the document is version 6,
    // and the parse that follows converts by that version.
    ASSERT_EQ(1, clx.Load(6, nullptr, 0, 0, 0, 0) == 0 ? clx.ParseBytes(b.data(), b.size()) : 0);
    WordPieceTable* t = clx.GetPieceTable();
    ASSERT_NE(nullptr, t);
    // The stored byte offset 0x600 is doubled to 0xC00 and marked with bit 30, so that lookups
    // follow one rule for every version.
    EXPECT_EQ(0x40000000u | 0xC00, LoadU32(t->GetData(0) + 2));
    EXPECT_EQ(0x600u, t->GetStreamOffset(0));
    uint8_t packed[16];
    uint32_t size = 0;
    // Packing undoes the conversion. The table takes 16 bytes, and fc is at 10, after two
    // positions and the descriptor's first word.
    ASSERT_EQ(1, t->PackTable(packed, sizeof(packed), &size));
    EXPECT_EQ(0x600u, LoadU32(packed + 10)) << "the stored form keeps byte offsets";
}

// Each case breaks one rule of the complex part and uses a new WordClx, so no earlier parse can
// influence the result.
TEST(WordPieceTable, DamagedComplexPartsFail) {
    Bytes two = PieceClx(0x800, 10);
    Bytes again = PieceClx(0x800, 10);
    two.b.insert(two.b.end(), again.b.begin(), again.b.end());
    WordClx clx;
    EXPECT_EQ(0, clx.ParseBytes(two.data(), two.size())) << "two piece tables";
    WordClx empty;
    Bytes zero = PieceClx(0x800, 0);
    EXPECT_EQ(0, empty.ParseBytes(zero.data(), zero.size())) << "a table over no text";
    WordClx past;
    Bytes cut = PieceClx(0x800, 10);
    // The length field still says 16 while three of those bytes are gone.
    cut.b.resize(cut.b.size() - 3);
    EXPECT_EQ(0, past.ParseBytes(cut.data(), cut.size())) << "a plex past the complex part";
    WordClx prc;
    Bytes modifiers;
    // A modifier block is tag 1, a 16-bit length and the modifiers: here 3 bytes, code 0x2403 with
    // operand 1. It stands before the piece table.
    modifiers.u8(1).u16(3).raw({0x03, 0x24, 0x01});
    Bytes pieces = PieceClx(0x800, 10);
    modifiers.b.insert(modifiers.b.end(), pieces.b.begin(), pieces.b.end());
    ASSERT_EQ(1, prc.ParseBytes(modifiers.data(), modifiers.size()));
    EXPECT_EQ(1u, prc.GetPrcCount());
    EXPECT_EQ(nullptr, prc.GetGrpprl(1));
    EXPECT_EQ(0x2403, prc.GetGrpprl(0)->PeekSprm(0)->GetCode());
    Bytes longPrc;
    // The block claims 50 bytes but only 2 follow.
    longPrc.u8(1).u16(50).raw({0x03, 0x24});
    WordClx bad;
    EXPECT_EQ(0, bad.ParseBytes(longPrc.data(), longPrc.size())) << "modifiers past the complex part";
}

// A document without a stored piece table gets one made from the FIB's text counts: a single piece
// starting at fcMin.
TEST(WordPieceTable, BuiltTableCoversTheWholeText) {
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"fib.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    // A Word 97 FIB with fcMin 1024, ccpText 40, ccpHdd 7 and fExtChar set.
    std::vector<uint8_t> fib(1024, 0);
    StoreU16(&fib[0], 0xA5EC);
    StoreU16(&fib[2], 193);
    StoreU16(&fib[10], 0x1000);
    StoreU32(&fib[24], 1024);
    StoreU16(&fib[32], 14);
    StoreU16(&fib[62], 22);
    StoreU32(&fib[64 + 4 * 3], 40);
    StoreU32(&fib[64 + 4 * 5], 7);
    StoreU16(&fib[152], 93);
    scratch.stream->Write(fib.data(), uint32_t(fib.size()));
    FibReader reader;
    ASSERT_EQ(1, reader.Read(scratch.stream, 0));
    EXPECT_EQ(8, reader.GetVersion());
    WordClx clx;
    // Length 0 loads nothing, so there is no piece table until BuildPieceTable is called.
    ASSERT_EQ(1, clx.Load(8, scratch.stream, 0, 0, 1, 0));
    EXPECT_EQ(nullptr, clx.GetPieceTable());
    ASSERT_EQ(1, clx.BuildPieceTable(&reader));
    WordPieceTable* t = clx.GetPieceTable();
    // 40 + 7 is 47, and the table ends one position later, at 48.
    EXPECT_EQ(48u, t->GetTextEnd());
    int wide = 0;
    EXPECT_EQ(1024u, t->GetPieceOffset(0, &wide));
    EXPECT_EQ(1, wide);
    WordClx old;
    ASSERT_EQ(1, old.Load(6, scratch.stream, 0, 0, 1, 0));
    ASSERT_EQ(1, old.BuildPieceTable(&reader));
    // The double-byte versions of Word 6/95 keep 16-bit units as well.
    EXPECT_EQ(1024u, LoadU32(old.GetPieceTable()->GetData(0) + 2)) << "16-bit with fExtChar before Word 97";

    // Counts that add up past 32 bits (damaged ones) name no more than the
    // stream holds after fcMin, 16-bit units here.
    for (int i = 3; i <= 10; ++i) StoreU32(&fib[64 + 4 * i], 0x20202020);
    scratch.stream->Seek(0, 0);
    scratch.stream->Write(fib.data(), uint32_t(fib.size()));
    FibReader damaged;
    ASSERT_EQ(1, damaged.Read(scratch.stream, 0));
    WordClx cut;
    ASSERT_EQ(1, cut.Load(8, scratch.stream, 0, 0, 1, 0));
    // The stream size is passed as 1224, which leaves 200 bytes after fcMin 1024, or 100
    // characters of two bytes each.
    ASSERT_EQ(1, cut.BuildPieceTable(&damaged, 1024 + 200));
    EXPECT_EQ(100u, cut.GetPieceTable()->GetTextEnd());
}

namespace {

// A Word 97 stylesheet of the given styles; each STD as stored after its length.
Bytes Stylesheet(uint16_t cstd, const std::vector<Bytes>& styles) {
    Bytes s;
    // The header length 18 is followed by exactly nine words, beginning with the style count. The
    // count is a parameter, so that a test can make it disagree with the styles that follow.
    s.u16(18).u16(cstd).u16(10).u16(1).u16(91).u16(15).u16(2).u16(0).u16(0).u16(0);
    // Each style is preceded by its length; an empty style is therefore just a zero word and reads
    // as an empty slot.
    for (const Bytes& style : styles) s.u16(style.size()).raw({}).b.insert(s.b.end(), style.b.begin(), style.b.end());
    return s;
}

// Makes one STD: five fixed words, the name with its count and terminator, then the property
// blocks. sti is the built-in identity of a style and says nothing about its slot.
Bytes Std(uint16_t sti, uint8_t stk, uint16_t base, const wchar_t* name, std::vector<std::vector<uint8_t>> upx) {
    Bytes d;
    // The second word holds the kind in its low 4 bits and the base in the upper 12; the third
    // holds the number of property blocks.
    d.u16(sti).u16(stk | base << 4).u16(uint16_t(upx.size()) | 0 << 4).u16(0).u16(0);
    d.u16(uint16_t(wcslen(name))).text16(name).u16(0);
    for (const auto& block : upx) {
        // Every block starts at an even offset from the start of the STD; the pad byte is not part
        // of any block's length.
        if (d.size() & 1) d.u8(0);
        d.u16(uint16_t(block.size()));
        d.b.insert(d.b.end(), block.begin(), block.end());
    }
    if (d.size() & 1) d.u8(0);
    return d;
}

Bytes Empty() { return Bytes{}; }

// Fills slots 0 to 10: Normal, nine empty slots and the default paragraph font. Styles passed in
// more therefore start at istd 11, the number the tests use as base and index.
std::vector<Bytes> BaseStyles(std::vector<Bytes> more) {
    std::vector<Bytes> all;
    all.push_back(Std(0, 1, kNoStyle, L"Normal", {{0, 0}, {}}));
    for (int i = 1; i < 10; ++i) all.push_back(Empty());
    all.push_back(Std(65, 2, kNoStyle, L"Default Paragraph Font", {{}}));
    for (Bytes& b : more) all.push_back(b);
    return all;
}

}  // namespace

TEST(WordStylesheet, StylesReadWithNamesKindsAndBases) {
    ShippedTexts texts;
    ASSERT_TRUE(texts.Loaded());
    // Own is 11, Derived is 12 and Kopf 1 is 13. Derived turns its base's 0x0836 off and adds
    // 0x0834.
    std::vector<Bytes> styles = BaseStyles({Std(4094, 2, 10, L"Own", {{0x35, 0x08, 0x01, 0x36, 0x08, 0x01}}),
                                            Std(4094, 2, 11, L"Derived", {{0x36, 0x08, 0x00, 0x34, 0x08, 0x01}}),
                                            Std(1, 1, 0, L"Kopf 1", {{0x00, 0x00}, {}})});
    Bytes s = Stylesheet(uint16_t(styles.size()), styles);
    WordStylesheet sheet;
    ASSERT_EQ(1, sheet.LoadBytes(s.data(), s.size(), 8, 0)) << sheet.GetFailure();
    EXPECT_EQ(14u, sheet.GetCount());
    EXPECT_EQ(2, sheet.GetKind(11));
    EXPECT_EQ(11, sheet.GetBaseStyle(12));
    EXPECT_STREQ(L"Own", sheet.GetStyleName(11));
    EXPECT_STREQ(L"heading 1", sheet.GetStyleName(13)) << "built-in styles take their built-in names";
    EXPECT_STREQ(L"Kopf 1", sheet.GetStyle(13)->GetStoredName());
    // Style names are compared without regard to case, and the built-in name is found, not the
    // stored one.
    EXPECT_EQ(13, sheet.FindStyleByName(L"HEADING 1"));
    EXPECT_EQ(kNoStyle, sheet.FindStyleByName(L"none"));
    ASSERT_NE(nullptr, sheet.FindStyleBySti(65));
    EXPECT_EQ(10, sheet.FindStyleBySti(65)->GetIstd());
    // The derived style's list: its own codes replace and join its base's, in code order.
    const MergedModifiers* merged = sheet.GetStyle(12)->GetMergedModifiers();
    ASSERT_NE(nullptr, merged);
    // 0x0834 is new, 0x0835 comes from the base, and 0x0836 carries Derived's own 0 instead of the
    // base's 1.
    EXPECT_EQ((std::vector<uint8_t>{0x34, 0x08, 0x01, 0x35, 0x08, 0x01, 0x36, 0x08, 0x00}), merged->bytes);
    EXPECT_EQ(12, merged->istd);
}

// Inconsistent counts, lengths and bases make the load fail, while a loop of bases or an empty
// slot 10 is repaired and the sheet still loads.
TEST(WordStylesheet, DamagedStylesheetsFailOrAreMadeSafe) {
    ShippedTexts texts;
    struct Case {
        const char* what;
        Bytes bytes;
        int loads;
    };
    std::vector<Bytes> base = BaseStyles({});
    // The header claims 65535 styles but data for 11 follows.
    Bytes huge = Stylesheet(65535, base);
    Bytes pastEnd = Stylesheet(uint16_t(base.size()), base);
    // Five bytes are cut from the last style while its length word stays, so it runs past the end.
    pastEnd.b.resize(pastEnd.b.size() - 5);
    Bytes baseMissing = Stylesheet(12, BaseStyles({Std(4094, 2, 40, L"Lost", {{}})}));
    std::vector<Case> cases;
    cases.push_back({"cstd 65535", huge, 0});
    cases.push_back({"cbStd past the stylesheet", pastEnd, 0});
    cases.push_back({"a base beyond the last style", baseMissing, 0});
    for (Case& c : cases) {
        WordStylesheet sheet;
        EXPECT_EQ(c.loads, sheet.LoadBytes(c.bytes.data(), c.bytes.size(), 8, 0)) << c.what;
    }

    // A chain coming back to itself is cut where it closes.
    std::vector<Bytes> loop = BaseStyles({Std(4094, 2, 12, L"A", {{0x35, 0x08, 0x01}}), Std(4094, 2, 11, L"B", {{}})});
    Bytes l = Stylesheet(uint16_t(loop.size()), loop);
    WordStylesheet sheet;
    ASSERT_EQ(1, sheet.LoadBytes(l.data(), l.size(), 8, 0)) << sheet.GetFailure();
    EXPECT_EQ(12, sheet.GetBaseStyle(11));
    EXPECT_EQ(kNoStyle, sheet.GetBaseStyle(12));
    EXPECT_TRUE(sheet.GetStyle(11)->IsExpanded());

    // Files of other writers lack style 10 or leave it empty: it stands as
    // the default paragraph font without modifiers.
    std::vector<Bytes> noDefault = BaseStyles({Std(4094, 2, 10, L"C", {{0x35, 0x08, 0x01}})});
    // The style at 11 still names 10 as its base; with that slot empty, it keeps no base and its
    // list holds just its own modifiers.
    noDefault[10] = Empty();
    Bytes n = Stylesheet(uint16_t(noDefault.size()), noDefault);
    WordStylesheet other;
    ASSERT_EQ(1, other.LoadBytes(n.data(), n.size(), 8, 0)) << other.GetFailure();
    EXPECT_EQ(kNoStyle, other.GetBaseStyle(11)) << "based on an empty slot: another kind";
    EXPECT_EQ((std::vector<uint8_t>{0x35, 0x08, 0x01}), other.GetStyle(11)->GetMergedModifiers()->bytes);
}

// The codes run from 0x0810 to 0x0873 and from 0x0880 to 0x08BB without overlap, so nothing is
// replaced: 160 modifiers of 3 bytes make 480, more than a one-byte length could hold.
TEST(WordStylesheet, LongMergedListsKeepTheirWholeLength) {
    ShippedTexts texts;
    std::vector<uint8_t> many, more;
    for (int i = 0; i < 100; ++i) many.insert(many.end(), {uint8_t(0x10 + i), 0x08, 1});
    for (int i = 0; i < 60; ++i) more.insert(more.end(), {uint8_t(0x80 + i), 0x08, 1});
    std::vector<Bytes> styles = BaseStyles({Std(4094, 2, 10, L"Many", {many}), Std(4094, 2, 11, L"More", {more})});
    Bytes s = Stylesheet(uint16_t(styles.size()), styles);
    WordStylesheet sheet;
    ASSERT_EQ(1, sheet.LoadBytes(s.data(), s.size(), 8, 0)) << sheet.GetFailure();
    EXPECT_EQ(480u, sheet.GetStyle(12)->GetMergedModifiers()->bytes.size());
}

namespace {

// A Word 97 paragraph page of runs [0x400 + 10 i, ...) with the given bOffsets.
std::vector<uint8_t> ParagraphPage(const std::vector<uint8_t>& bOffsets) {
    std::vector<uint8_t> page(512, 0);
    uint32_t crun = uint32_t(bOffsets.size());
    for (uint32_t i = 0; i <= crun; ++i) StoreU32(&page[4 * i], 0x400 + 10 * i);
    for (uint32_t i = 0; i < crun; ++i) page[4 * (crun + 1) + 13 * i] = bOffsets[i];
    page[511] = uint8_t(crun);
    return page;
}

}  // namespace

// Six runs cover shared, absent, short, long and damaged records; a damaged record costs its own
// run and not the page.
TEST(WordDiskPages, ParagraphRunsAndTheirRecords) {
    std::vector<uint8_t> page = ParagraphPage({0xC0, 0xC0, 0, 0xD0, 0xE0, 0xF0});
    // cb 3: istd 2, modifiers 03 24 01 (2 cb - 3 = 3 bytes).
    const uint8_t first[] = {3, 2, 0, 0x03, 0x24, 0x01};
    std::memcpy(&page[0x180], first, sizeof(first));
    // cb 0, cb' 3: istd 5000, four bytes of modifiers 00 46 01 00.
    const uint8_t second[] = {0, 3, 0x88, 0x13, 0x00, 0x46, 0x01, 0x00};
    std::memcpy(&page[0x1A0], second, sizeof(second));
    // cb 3 whose modifiers end after 2 bytes: the pad is dropped.
    const uint8_t padded[] = {3, 1, 0, 0x35, 0x08, 0x00};
    std::memcpy(&page[0x1C0], padded, sizeof(padded));
    // A record leaving the page is none.
    page[0x1E0] = 200;
    ParagraphFkp fkp;
    ASSERT_EQ(1, fkp.LoadBytes(page.data(), 9, 8)) << fkp.GetFailure();
    ASSERT_EQ(6u, fkp.GetRunCount());
    EXPECT_EQ(2, fkp.GetRunIstd(0));
    EXPECT_EQ(fkp.GetRunListIndex(0), fkp.GetRunListIndex(1)) << "runs with one record share its list";
    // Three lists exist: one shared by runs 0 and 1, one for run 3 and one for run 4.
    EXPECT_EQ(2u, fkp.GetListCount() - 1);
    EXPECT_EQ(nullptr, fkp.GetRunList(2));
    EXPECT_EQ(0, fkp.GetRunIstd(3)) << "an istd above 4095 is 0";
    ASSERT_NE(nullptr, fkp.GetRunList(3));
    EXPECT_EQ(0x4600, fkp.GetRunList(3)->PeekSprm(0)->GetCode());
    ASSERT_NE(nullptr, fkp.GetRunList(4));
    EXPECT_EQ(1u, fkp.GetRunList(4)->GetCount());
    EXPECT_EQ(nullptr, fkp.GetRunList(5));
    // Runs exclude their end, so the closing position belongs to none and has no run end.
    EXPECT_EQ(-1, fkp.FindRun(0x400 + 60));
    EXPECT_EQ(0xFFFFFFFFu, fkp.GetRunEnd(0x400 + 60));
    EXPECT_EQ(0x400u + 20, fkp.GetRunEnd(0x400 + 15));

    std::vector<uint8_t> empty(512, 0);
    ASSERT_EQ(1, fkp.LoadBytes(empty.data(), 1, 8));
    // On a page without runs the answer is one past the position asked for, so a caller stepping
    // by run ends still moves forward.
    EXPECT_EQ(101u, fkp.GetRunEnd(100));

    std::vector<uint8_t> crowded(512, 0);
    // 256 positions of 4 bytes need 1024 bytes, twice the page.
    crowded[511] = 255;
    EXPECT_EQ(0, fkp.LoadBytes(crowded.data(), 1, 8)) << "crun 255 passes the page";
    CharacterFkp chpx;
    EXPECT_EQ(0, chpx.LoadBytes(crowded.data(), 1, 8)) << "crun 255 passes the page";
}

// Character pages use one offset byte per run, placed after the positions: four positions fill
// bytes 0 to 15, so the offsets are at 16 to 18. 0x80 is byte 0x100, and 0 means no record.
TEST(WordDiskPages, CharacterRunsAndBoundaries) {
    std::vector<uint8_t> page(512, 0);
    for (uint32_t i = 0; i <= 3; ++i) StoreU32(&page[4 * i], 100 + 5 * i);
    page[16] = 0x80;
    page[17] = 0;
    page[18] = 0xFF;  // a record at 0x1FE: its count leaves the page
    page[0x100] = 3;
    page[0x101] = 0x35;
    page[0x102] = 0x08;
    page[0x103] = 0x01;
    // A count of 9 at 0x1FE would run past byte 511, so run 2 gets no modifiers while the page
    // still loads.
    page[0x1FE] = 9;
    page[511] = 3;
    CharacterFkp fkp;
    ASSERT_EQ(1, fkp.LoadBytes(page.data(), 2, 8));
    EXPECT_TRUE(fkp.FindBoundary(100));
    // The closing position counts as a boundary although no run starts there.
    EXPECT_TRUE(fkp.FindBoundary(115));
    EXPECT_FALSE(fkp.FindBoundary(101));
    ASSERT_NE(nullptr, fkp.GetRunSprms(101));
    EXPECT_EQ(0x0835, fkp.GetRunSprms(101)->PeekSprm(0)->GetCode());
    EXPECT_EQ(nullptr, fkp.GetRunSprms(106));
    EXPECT_EQ(nullptr, fkp.GetRunSprms(111));
    EXPECT_EQ(0xFFFFFFFFu, fkp.GetRunEnd(115));
}

// Each stored form is parsed from bytes, then broken by a count or length that exceeds what
// follows.
TEST(WordStringTables, StoredFormsAndTheirChecks) {
    WordStringTable t;
    Bytes narrow;
    // Without a leading 0xFFFF the text is one byte per character: count 2, no extra data, then
    // entries with one-byte lengths.
    narrow.u16(2).u16(0).u8(3).raw({'a', 'b', 'c'}).u8(0);
    ASSERT_EQ(1, t.ParseWord97(narrow.data(), narrow.size()));
    ASSERT_EQ(2u, t.GetCount());
    EXPECT_STREQ(L"abc", t.GetEntry(0));
    EXPECT_STREQ(L"", t.GetEntry(1)) << "an empty entry is empty, not none";
    EXPECT_EQ(nullptr, t.GetEntry(2));
    EXPECT_EQ(0, t.FindEntry(L"abc"));
    // Entries are matched with case, unlike the style names.
    EXPECT_EQ(-1, t.FindEntry(L"ABC"));

    Bytes wide;
    // 0xFFFF announces 16-bit text. One entry follows, its length in characters, and after the
    // text come two bytes of extra data.
    wide.u16(0xFFFF).u16(1).u16(2).u16(2).text16(L"xy").raw({7, 8});
    ASSERT_EQ(1, t.ParseWord97(wide.data(), wide.size()));
    EXPECT_STREQ(L"xy", t.GetEntry(0));
    EXPECT_EQ(8, t.GetExtraData(0)[1]);

    Bytes lying;
    lying.u16(0xFFFF).u16(40000).u16(0).u16(1).text16(L"q");
    EXPECT_EQ(0, t.ParseWord97(lying.data(), lying.size())) << "a count past the table";
    Bytes longEntry;
    longEntry.u16(1).u16(0).u8(200).raw({'a'});
    EXPECT_EQ(0, t.ParseWord97(longEntry.data(), longEntry.size())) << "an entry past the table";

    Bytes six;
    // The Word 6 form starts with its total size, itself included: 2 + 3 + 3 = 8. It has no count,
    // so the entries run to that end.
    six.u16(8).u8(2).raw({'h', 0x8A}).u8(2).raw({'o', 'k'});
    WordStringTable old;
    // Has to be set before parsing, because the bytes are converted while the entries are read.
    // Macintosh 0x8A is U+00E4.
    old.SetCharsetMode(kMacCharset);
    ASSERT_EQ(1, old.ParseWord6(six.data(), six.size()));
    EXPECT_EQ(wchar_t(0xE4), old.GetEntry(0)[1]) << "Macintosh bytes mapped before the conversion";
    EXPECT_EQ(0, old.ParseWord6(six.data(), six.size() - 1)) << "a total that differs from the length";

    Bytes owners;
    // A group table has neither header nor count, only lengths and texts up to the end of the
    // bytes.
    owners.u16(3).text16(L"Ann").u16(2).text16(L"Bo");
    WordStringTable group;
    ASSERT_EQ(1, group.ParseGroup(owners.data(), owners.size()));
    EXPECT_STREQ(L"Bo", group.GetEntry(1));
}

TEST(WordStringTables, WrittenTablesReadBack) {
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"strings.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    // The same steps run for the Word 97 form and then the Word 6 form, both at offset 64 of one
    // stream.
    for (int word6 = 0; word6 < 2; ++word6) {
        uint32_t length = 0;
        {
            WordStringTable out;
            ASSERT_EQ(1, out.Read(64, 0, scratch.stream, 1, word6, 0, 2, 1));
            const uint8_t extra[2] = {5, 6};
            ASSERT_EQ(1, out.AddEntry(L"first", 5, extra, nullptr));
            // Adds an empty entry to hold slot 1, which SetEntry then fills.
            ASSERT_EQ(1, out.AddEntry(nullptr, 0, nullptr, nullptr));
            ASSERT_EQ(1, out.SetEntry(1, L"second", 6, nullptr));
            ASSERT_EQ(1, out.Flush(&length));
            EXPECT_EQ(out.GetByteSize(), length);
        }
        WordStringTable back;
        ASSERT_EQ(1, back.Read(64, length, scratch.stream, 0, word6, 0, 2, 0)) << word6;
        ASSERT_EQ(2u, back.GetCount());
        EXPECT_STREQ(L"second", back.GetEntry(1));
        EXPECT_EQ(6, back.GetExtraData(0)[1]);
    }
}

// Two font records are written and read back, and their names are resolved against the installed
// fonts.
TEST(WordStringTables, FontEntriesAndTheirResolution) {
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"fonts.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    FontNameRecord arial;
    arial.chs = 0;
    const wchar_t name[] = L"arial";
    std::memcpy(arial.xszFfn, name, sizeof(name));
    // cbFfnM1 is the record size less one: 39 fixed bytes and two for each of the five letters and
    // the terminator.
    arial.cbFfnM1 = uint8_t(39 + 2 * 6);
    FontNameRecord unknown = arial;
    const wchar_t missing[] = L"No Such Face Here";
    // The copied name is cleared first, so nothing of it can remain behind the new one.
    std::memset(unknown.xszFfn, 0, sizeof(unknown.xszFfn));
    std::memcpy(unknown.xszFfn, missing, sizeof(missing));
    unknown.cbFfnM1 = uint8_t(39 + 2 * 18);
    uint32_t length = 0;
    {
        WordFontTable out;
        ASSERT_EQ(1, out.ReadFontTable(0, 0, scratch.stream, 1, 0, 0, 0, 0));
        ASSERT_EQ(1, out.AddFontEntry(&unknown, nullptr));
        ASSERT_EQ(1, out.AddFontEntry(&arial, nullptr));
        FontNameRecord back;
        ASSERT_EQ(1, out.GetFontEntry(&back, 1));
        EXPECT_STREQ(L"arial", back.xszFfn) << "the entry holds the record, not the placeholder";
        ASSERT_EQ(1, out.Flush(&length));
    }
    WordFontTable fonts;
    ASSERT_EQ(1, fonts.ReadFontTable(0, length, scratch.stream, 0, 0, 0, 0, 0));
    ASSERT_EQ(2u, fonts.GetCount());
    wchar_t first[65] = {}, again[65] = {};
    ASSERT_GT(fonts.ResolveFontEntry(1, first, 65), 0);
    ASSERT_GT(fonts.ResolveFontEntry(1, again, 65), 0);
    EXPECT_STREQ(first, again) << "one name on every call";
    EXPECT_STREQ(L"Arial", first) << "the installed font's own form of the name";
    wchar_t none[65] = {};
    ASSERT_GT(fonts.ResolveFontEntry(0, none, 65), 0);
    // A face that is not installed resolves to the name as stored.
    EXPECT_STREQ(missing, none);
    EXPECT_EQ(1, fonts.FindFontByName(L"ARIAL"));
    EXPECT_EQ(-1, fonts.ResolveFontEntry(2, none, 65));
    wchar_t shortName[4];
    // Room for four gives three characters and the terminator; the answer is the number written,
    // not the full length.
    EXPECT_EQ(3, fonts.ResolveFontEntry(1, shortName, 4));
    EXPECT_STREQ(L"Ari", shortName);
}

// A record table is a 32-bit count followed by fixed-size records, here 4 bytes each, and the
// count is checked against the bytes present.
TEST(WordStringTables, RecordTablesCheckTheirCount) {
    Bytes records;
    records.u32(2).u32(7).u32(9);
    WordRecordTable t;
    ASSERT_EQ(1, t.ParseBytes(records.data(), records.size()));
    EXPECT_EQ(2u, t.GetCount());
    EXPECT_EQ(9u, LoadU32(t.GetRecord(1)));
    EXPECT_EQ(nullptr, t.GetRecord(2));
    Bytes lying;
    // A million records would need 4,000,000 bytes, and 4 follow the count.
    lying.u32(1000000).u32(7);
    WordRecordTable bad;
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"records.cfb"));
    scratch.stream->Write(lying.data(), lying.size());
    EXPECT_EQ(0, bad.Read(0, 0, 4, scratch.stream, 0)) << "a count past the stream";
}
