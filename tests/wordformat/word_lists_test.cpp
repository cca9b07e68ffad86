// List tables and document properties from byte fixtures, damaged counts
// included, and written back.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "wordformat/word_document_properties.h"
#include "wordformat/word_list_records.h"
#include "wordformat/word_list_tables.h"

namespace {

// Builds list tables, overrides and document properties as bytes, reads them and checks the
// values, the refusals and what is written back. PackedLevel makes one stored level, TwoLists and
// Overrides place such levels behind their records, and the tests load these tables or damage a
// copy by raising a count or cutting the end. The levels come from the packer under test, so
// reading them shows that packer and reader agree, while the bytes set by hand fix the offsets of
// the records.
std::vector<uint8_t> PackedLevel(int32_t start, const std::vector<uint16_t>& text) {
    Lvl lvl;
    lvl.header.iStartAt = start;
    lvl.grpprlPapx = {0x0F, 0x84, 0x68, 0x01};
    lvl.text = text;
    std::vector<uint8_t> out(LevelStoredSize(&lvl));
    uint32_t size = 0;
    PackLevel(&lvl, out.data(), uint32_t(out.size()), &size);
    return out;
}

// Two lists: a simple one (lsid 7) and a nine-level one (lsid 7 again).
std::vector<uint8_t> TwoLists() {
    // A 2-byte count and one 28-byte record per list, 58 bytes in all; the levels of both lists
    // follow after the last record and not after their own.
    std::vector<uint8_t> b(2 + 2 * 28, 0);
    StoreU16(b.data(), 2);
    StoreU32(&b[2], 7);
    // This flag makes the reader take one level for the first list and nine for the second, so the
    // levels appended below must come in just these numbers.
    b[2 + 26] = 1;  // fSimpleList
    StoreU32(&b[2 + 28], 7);
    StoreU32(&b[2 + 28 + 4], 99);  // tplc tells them apart
    std::vector<uint8_t> one = PackedLevel(3, {0, '.'});
    b.insert(b.end(), one.begin(), one.end());
    // Level k starts at k + 1, so the last one starts at 9; a level read out of order would show
    // by its start value.
    for (int k = 0; k < 9; ++k) {
        std::vector<uint8_t> level = PackedLevel(k + 1, {uint16_t(k)});
        b.insert(b.end(), level.begin(), level.end());
    }
    return b;
}

// Two overrides: the first with levels 0 and 1, the second with level 2 only.
std::vector<uint8_t> Overrides() {
    // A 4-byte count and two 16-byte records, then for each override four bytes of 0xFF and its
    // level records.
    std::vector<uint8_t> b(4 + 2 * 16, 0);
    StoreU32(b.data(), 2);
    StoreU32(&b[4], 7);
    // Byte 12 counts the level records of the override and must match the calls of level() below:
    // two here, one for the second override.
    b[4 + 12] = 2;
    StoreU32(&b[4 + 16], 7);
    b[4 + 16 + 12] = 1;
    // Appends an 8-byte level record with the start value at byte 0 and the flags at byte 4. The
    // low bits of the flags are the level and 0x20 announces formatting, so 0x21 is level 1 with a
    // full level behind it.
    auto level = [&](uint8_t flags, int32_t start) {
        uint8_t r[8] = {};
        StoreU32(r, uint32_t(start));
        r[4] = flags;
        b.insert(b.end(), r, r + 8);
    };
    b.insert(b.end(), 4, 0xFF);
    level(0x00, 5);
    level(0x21, 6);  // level 1 with formatting
    std::vector<uint8_t> format = PackedLevel(6, {'a'});
    // The full level has to follow its record directly, before the next override begins, because
    // the reader takes it from there.
    b.insert(b.end(), format.begin(), format.end());
    b.insert(b.end(), 4, 0xFF);
    level(0x02, 9);  // level 2, the override's only record
    return b;
}

}  // namespace

TEST(WordLists, DefinitionsOverridesAndLevels) {
    std::vector<uint8_t> lists = TwoLists(), overrides = Overrides();
    WordListTables tables;
    ASSERT_EQ(1, tables.LoadBytes(lists.data(), uint32_t(lists.size()), overrides.data(), uint32_t(overrides.size()),
                                  nullptr, 0));
    ASSERT_EQ(2, tables.GetListDefinitionCount());
    EXPECT_EQ(0, tables.FindList(7)->lstf.tplc) << "the first of two equal ids";
    // The running number begins at the start value of the level that was read, 3 in the fixture; a
    // level that was not read shows 1.
    EXPECT_EQ(3, tables.GetList(0)->current[0]);
    EXPECT_EQ(1, tables.GetList(0)->current[1]) << "a simple list reads one level";
    EXPECT_EQ(9, tables.GetList(1)->levels[8].header.iStartAt);
    Lstf fresh;
    ResetListDefinition(&fresh);
    // The last of the nine entries shows that the reset reaches the end of the array.
    EXPECT_EQ(kNoStyle, fresh.rgistdPara[8]);
    ASSERT_NE(nullptr, tables.GetOverrideLevel(0, 0));
    EXPECT_EQ(5, tables.GetOverrideLevel(0, 0)->iStartAt);
    // GetOverrideLevel finds the 8-byte record, GetOverrideLevelRecord the full level behind it,
    // which is there only when the record announces formatting.
    EXPECT_EQ(nullptr, tables.GetOverrideLevelRecord(0, 0)) << "no formatting";
    ASSERT_NE(nullptr, tables.GetOverrideLevelRecord(0, 1));
    EXPECT_EQ('a', tables.GetOverrideLevelRecord(0, 1)->text[0]);
    // The second override's one record is for level 2: found by its level.
    ASSERT_NE(nullptr, tables.GetOverrideLevel(1, 2));
    EXPECT_EQ(9, tables.GetOverrideLevel(1, 2)->iStartAt);
    // Null is the answer both for a level without a record and, in the next check, for an override
    // index past the last one.
    EXPECT_EQ(nullptr, tables.GetOverrideLevel(1, 0));
    EXPECT_EQ(nullptr, tables.GetOverrideLevel(2, 0));

    // Written back, the tables read the same.
    std::vector<uint8_t> packedLists, packedOverrides;
    ASSERT_EQ(1, tables.Definitions().Pack(&packedLists));
    ASSERT_EQ(1, tables.Overrides().Pack(&packedOverrides));
    // Comparing bytes also shows that the order of the lists, the repeated id and the 0xFF groups
    // survive the round trip.
    EXPECT_EQ(lists, packedLists);
    EXPECT_EQ(overrides, packedOverrides);
}

TEST(WordLists, DamagedCountsAreRefused) {
    std::vector<uint8_t> lists = TwoLists(), overrides = Overrides();
    WordListDefinitionTable definitions;
    std::vector<uint8_t> many = lists;
    // 65535 records of 28 bytes would need over 1.8 million bytes, so the count cannot be true and
    // the whole table is refused.
    StoreU16(many.data(), 65535);
    EXPECT_EQ(0, definitions.ParseBytes(many.data(), uint32_t(many.size()))) << "cLst past the table";
    EXPECT_EQ(1, definitions.ParseBytes(lists.data(), 0)) << "no table, no lists";
    // The cut falls in the last level of the second list. The list records stand at the front and
    // are whole, so both lists still count.
    std::vector<uint8_t> cut(lists.begin(), lists.end() - 3);
    EXPECT_EQ(1, definitions.ParseBytes(cut.data(), uint32_t(cut.size()))) << "a short level ends the levels";
    EXPECT_EQ(2, definitions.GetCount());
    WordListOverrideTable table;
    std::vector<uint8_t> lying = overrides;
    // 0x10000000 records of 16 bytes make 2^32 bytes, which is 0 in 32 bits; a size check computed
    // in that width would let this count pass.
    StoreU32(lying.data(), 0x10000000);
    EXPECT_EQ(0, table.ParseBytes(lying.data(), uint32_t(lying.size()))) << "lfoMac past the table";
    std::vector<uint8_t> levels = overrides;
    // 200 level records of 8 bytes need 1600 bytes, more than the whole table has.
    levels[4 + 12] = 200;
    EXPECT_EQ(0, table.ParseBytes(levels.data(), uint32_t(levels.size()))) << "clfolvl past the table";
}

TEST(WordLists, OverrideLevelsAreAddedInOrder) {
    WordListOverrideTable table;
    Lfo lfo;
    lfo.lsid = 3;
    ASSERT_EQ(1, table.AddOverride(lfo, nullptr));
    ASSERT_EQ(1, table.AddOverride(lfo, nullptr));
    Lfolvl level;
    // The arguments are the record, the override and the level. Once override 1 has a level,
    // override 0 takes no more, and within one override the levels must rise.
    ASSERT_EQ(1, table.AddOverrideLevel(level, 0, 1));
    ASSERT_EQ(1, table.AddOverrideLevel(level, 1, 0));
    EXPECT_EQ(0, table.AddOverrideLevel(level, 0, 2)) << "override 0 is no longer the last";
    EXPECT_EQ(0, table.AddOverrideLevel(level, 1, 0)) << "a level not above the last";
    ASSERT_EQ(1, table.AddOverrideLevel(level, 1, 4));
    EXPECT_EQ(4, table.GetLevelOverride(table.FindOverrideLevelIndex(1, 4))->Level());
    // Level 1 of override 0 and levels 0 and 4 of override 1; the two refused calls added nothing.
    EXPECT_EQ(3u, table.GetLevelOverrideTotal());
}

TEST(WordDocumentProperties, StoredLengthsOfEachVersion) {
    std::vector<uint8_t> stored(800, 0);
    StoreU16(&stored[8], 0x0ABC);
    StoreU16(&stored[10], 720);
    DocumentProperties dop;
    // The stored record ends at byte 84, so the outline level, the grid values and the marker
    // checked below come from the defaults.
    EXPECT_EQ(84u, UnpackDocumentProperties(&dop, stored.data(), 84, 6));
    EXPECT_EQ(720, dop.DxaTab());
    // The switches stored at byte 8 also appear at byte 84; only their low 12 bits are compared.
    EXPECT_EQ(0x0ABCu, LoadU32(dop.bytes + 84) & 0xFFF) << "Word 6 switches mirrored";
    EXPECT_EQ(9, dop.OutlineLevel());
    EXPECT_EQ(1417, LoadU16(dop.bytes + 400));
    EXPECT_EQ(25, LoadU16(dop.bytes + 416));
    EXPECT_EQ(kDopMarker, dop.Marker());
    // 500 bytes cover the grid at byte 400, so the stored zeros replace its default, while the
    // marker further back keeps its own.
    EXPECT_EQ(500u, UnpackDocumentProperties(&dop, stored.data(), 500, 8));
    EXPECT_EQ(kDopMarker, dop.Marker());
    EXPECT_EQ(0, LoadU16(dop.bytes + 400)) << "the grid as stored";
    EXPECT_EQ(544u, UnpackDocumentProperties(&dop, stored.data(), 544, 8));
    EXPECT_EQ(0x80, dop.bytes[598]) << "past the stored length the default stays";
    // Only a record of 800 bytes reaches the marker at byte 792, and the stored zero then replaces
    // it.
    EXPECT_EQ(800u, UnpackDocumentProperties(&dop, stored.data(), 800, 8));
    EXPECT_EQ(0u, dop.Marker());
    EXPECT_EQ(0u, UnpackDocumentProperties(&dop, nullptr, 800, 8));
    ResetDocumentProperties(&dop);
    EXPECT_EQ(708, dop.DxaTab());
    uint32_t size = 0;
    // Without a buffer only the size is reported. The last argument decides it: 104 gives 88
    // bytes, 101 gives 84, and 193 needs 800, so 799 are refused.
    EXPECT_EQ(1, PackDocumentProperties(&dop, nullptr, 0, &size, 104));
    EXPECT_EQ(88u, size);
    EXPECT_EQ(1, PackDocumentProperties(&dop, nullptr, 0, &size, 101));
    EXPECT_EQ(84u, size);
    std::vector<uint8_t> out(800);
    ASSERT_EQ(1, PackDocumentProperties(&dop, out.data(), 800, &size, 193));
    EXPECT_EQ(kDopMarker, LoadU32(&out[792]));
    EXPECT_EQ(0, PackDocumentProperties(&dop, out.data(), 799, &size, 193));
}

TEST(WordLists, RecordsReadFromAStream) {
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"lists.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    std::vector<uint8_t> b(28, 0);
    StoreU32(b.data(), 7);  // lsid
    b[26] = 1;              // fSimpleList
    std::vector<uint8_t> level = PackedLevel(3, {0, '.'});
    b.insert(b.end(), level.begin(), level.end());
    std::vector<uint8_t> lfo(16, 0);
    StoreU32(lfo.data(), 7);
    lfo[12] = 1;
    b.insert(b.end(), lfo.begin(), lfo.end());
    // 0x25 is 0x20 for formatting plus level 5. These are the last bytes of the stream, so a
    // second read finds nothing.
    const uint8_t lfolvl[8] = {9, 0, 0, 0, 0x25, 0, 0, 0};
    b.insert(b.end(), lfolvl, lfolvl + 8);
    ASSERT_EQ(uint32_t(b.size()), scratch.stream->Write(b.data(), uint32_t(b.size())));
    // Each read begins where the one before stopped, so the calls below must keep the order in
    // which the records were written.
    scratch.stream->Seek(0, 0);

    Lstf lstf;
    EXPECT_EQ(28u, ReadListDefinition(&lstf, scratch.stream));
    EXPECT_EQ(7, lstf.lsid);
    EXPECT_TRUE(lstf.SimpleList());
    Lvl lvl;
    EXPECT_EQ(uint32_t(level.size()), ReadLevel(&lvl, scratch.stream));
    EXPECT_EQ(3, lvl.header.iStartAt);
    EXPECT_EQ(4u, lvl.grpprlPapx.size());
    EXPECT_EQ((std::vector<uint16_t>{0, '.'}), lvl.text);
    Lfo override;
    EXPECT_EQ(16u, ReadListOverride(&override, scratch.stream));
    EXPECT_EQ(1, override.clfolvl);
    Lfolvl overrideLevel;
    EXPECT_EQ(8u, ReadLevelOverride(&overrideLevel, scratch.stream));
    EXPECT_EQ(5, overrideLevel.Level());
    EXPECT_TRUE(overrideLevel.Formatting());
    EXPECT_EQ(0u, ReadLevelOverride(&overrideLevel, scratch.stream)) << "the end of the stream";
    EXPECT_EQ(0u, ReadListDefinition(&lstf, nullptr));
    EXPECT_EQ(kNoStyle, lstf.rgistdPara[8]) << "reset first";

    // A level cut inside its number text keeps what arrived.
    ASSERT_EQ(1, scratch.stream->SetSize(28 + uint32_t(level.size()) - 2));
    scratch.stream->Seek(28, 0);
    EXPECT_EQ(uint32_t(level.size()) - 2, ReadLevel(&lvl, scratch.stream));
    EXPECT_EQ((std::vector<uint16_t>{0}), lvl.text);
}

TEST(WordDocumentProperties, PartsResetUnpackAndPack) {
    uint8_t out[kTypographySize];
    uint32_t size = 0;
    DrawingGrid grid;
    ResetDrawingGrid(&grid);
    EXPECT_EQ(0x8181, LoadU16(grid.bytes + 8));
    EXPECT_EQ(0u, UnpackDrawingGrid(&grid, grid.bytes, 9)) << "fewer bytes than the grid";
    EXPECT_EQ(1417, LoadU16(grid.bytes)) << "reset first";
    // A refused pack still reports the size it needs, so a caller can learn it and try again.
    EXPECT_EQ(0, PackDrawingGrid(&grid, out, 9, &size));
    EXPECT_EQ(10u, size);
    AutoSummaryInfo summary;
    ResetAutoSummaryInfo(&summary);
    EXPECT_EQ(100u, LoadU32(summary.bytes + 4));
    ASSERT_EQ(1, PackAutoSummaryInfo(&summary, out, 12, &size));
    EXPECT_EQ(12u, UnpackAutoSummaryInfo(&summary, out, 12));
    CompatibilityOptions60 compatibility;
    ResetCompatibilityOptions60(&compatibility);
    EXPECT_EQ(0xF000, compatibility.word);
    const uint8_t word[2] = {0x34, 0x12};
    EXPECT_EQ(2u, UnpackCompatibilityOptions60(&compatibility, word, 2));
    EXPECT_EQ(0x1234, compatibility.word);
    Typography typography;
    EXPECT_EQ(0u, UnpackTypography(&typography, nullptr, 310));
    ASSERT_EQ(1, PackTypography(&typography, nullptr, 0, &size));
    EXPECT_EQ(310u, size);

    // A stored DOP that ends inside the grid takes the grid's whole fields.
    std::vector<uint8_t> stored(406, 0);
    // The length 405 cuts the third field after its low byte 0xFF. Mixed with the high byte of the
    // default 180, which is 0, it would read 255; the field has to stay 180.
    StoreU16(&stored[400], 100);
    StoreU16(&stored[402], 200);
    StoreU16(&stored[404], 0xFF);
    DocumentProperties dop;
    EXPECT_EQ(405u, UnpackDocumentProperties(&dop, stored.data(), 405, 8));
    EXPECT_EQ(100, LoadU16(dop.bytes + 400));
    EXPECT_EQ(200, LoadU16(dop.bytes + 402));
    EXPECT_EQ(180, LoadU16(dop.bytes + 404)) << "a field cut by the length keeps its default";
}
