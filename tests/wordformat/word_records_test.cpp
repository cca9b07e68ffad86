// Picture headers, table cells, numbering records and the drawing record
// bodies on Word streams.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/byte_order.h"
#include "base/compound_stream.h"
#include "tests/support/compound_test_support.h"
#include "tests/support/test_paths.h"
#include "tests/support/word_test_files.h"
#include "wordformat/word_apply_sprm.h"
#include "wordformat/word_drawing_records.h"
#include "wordformat/word_numbering_records.h"
#include "wordformat/word_picture_header.h"
#include "wordformat/word_sprm.h"
#include "wordformat/word_table_cells.h"

// Feeds hand-made bytes and filled structs through the pack and unpack functions of each record
// kind and checks both the answer and the fields. The unpack functions answer the number of bytes
// taken, 0 when the input is refused; the pack functions answer 1 or 0 and hand the size back
// through a pointer. Stream checks go through a scratch compound file in a temporary folder.
// Within a test the same structs and buffers are reused, so a later check often depends on what an
// earlier one left in them.
TEST(WordPictureHeader, HeadersDataAndTheirLimits) {
    PictureHeader picf;
    ResetPictureHeader(&picf, 8);
    EXPECT_EQ(68u, picf.lcb);
    EXPECT_EQ(1000, picf.mx);
    ResetPictureHeader(&picf, 7);
    EXPECT_EQ(58, picf.cbHeader);

    std::vector<uint8_t> stored(80 + 5, 0);
    StoreU32(&stored[0], 85);
    StoreU16(&stored[4], 80);  // a header longer than its fields
    StoreU16(&stored[6], 8);
    StoreU16(&stored[32], 500);
    for (int i = 0; i < 5; ++i) stored[80 + i] = uint8_t(i + 1);
    ASSERT_EQ(85u, UnpackPictureHeader(&picf, stored.data(), uint32_t(stored.size()), 8));
    EXPECT_EQ(500, picf.mx);
    ASSERT_EQ(5u, picf.data.size());
    EXPECT_EQ(1, picf.data[0]) << "the data starts at cbHeader";
    // lcb still says 85, so with 84 bytes given the answer falls to the 80 bytes of the header and
    // the earlier data is dropped, not cut to four bytes.
    EXPECT_EQ(80u, UnpackPictureHeader(&picf, stored.data(), 84, 8)) << "data past the bytes is not taken";
    EXPECT_TRUE(picf.data.empty());
    StoreU32(&stored[0], 80 + 0x7FFF);
    UnpackPictureHeader(&picf, stored.data(), uint32_t(stored.size()), 8);
    EXPECT_TRUE(picf.data.empty()) << "32,767 bytes are not held";

    // Packed and read back through a stream, whose position stays.
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"pictures.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    PictureHeader out;
    ResetPictureHeader(&out, 8);
    out.lcb = 68 + 4;
    out.mm = 8;
    out.brcTop.brcType = 1;
    out.data = {9, 8, 7, 6};
    uint32_t length = 0;
    // Without a buffer the call only measures: 68 header bytes plus 4 of data give 72.
    ASSERT_EQ(1, PackPictureHeader(&out, nullptr, 0, &length, 8, nullptr));
    EXPECT_EQ(72u, length);
    std::vector<uint8_t> packed(72);
    ASSERT_EQ(1, PackPictureHeader(&out, packed.data(), 72, &length, 8, nullptr));
    // Four filler bytes put the header at offset 4, so a reader that ignored its offset argument
    // would fail.
    scratch.stream->Write("xxxx", 4);
    scratch.stream->Write(packed.data(), 72);
    // Position 2 is neither the start nor the header's offset, so finding it again afterwards
    // shows that the reader puts the position back.
    scratch.stream->Seek(2, 0);
    PictureHeader back;
    EXPECT_EQ(72u, ReadPictureHeader(&back, scratch.stream, 4, 8));
    EXPECT_EQ(2u, scratch.stream->Tell());
    EXPECT_EQ(1, back.brcTop.brcType);
    EXPECT_EQ(out.data, back.data);
    // The stream holds 4 + 72 = 76 bytes; from offset 40 only 36 remain, fewer than a 68-byte
    // header.
    EXPECT_EQ(0u, ReadPictureHeader(&back, scratch.stream, 40, 8)) << "a header past the stream";

    // Files: a bitmap must begin "BM", a metafile with the placeable key.
    FreePictureHeader(&out);  // a reset keeps the data block
    ResetPictureHeader(&out, 8);
    out.lcb = 68 + 3;
    out.mm = 99;
    std::wstring bmp = folder.File(L"p.bmp");
    // The 14 bytes of the bitmap file header are not stored. The picture bytes 1, 2, 3 land at 68
    // to 70, which is why packed[70] is 3.
    WriteWholeFile(bmp, {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    ASSERT_EQ(1, PackPictureHeader(&out, packed.data(), 72, &length, 8, bmp.c_str()));
    EXPECT_EQ(71u, length);
    EXPECT_EQ(3, packed[70]);
    WriteWholeFile(bmp, {'X', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3});
    EXPECT_EQ(0, PackPictureHeader(&out, packed.data(), 72, &length, 8, bmp.c_str()));
    out.mm = 8;
    EXPECT_EQ(0, PackPictureHeader(&out, packed.data(), 72, &length, 8, bmp.c_str())) << "no placeable key";
    out.mm = 101;
    // Five bytes are left for the path: a count byte of 4 at offset 68 and the first four
    // characters.
    out.lcb = 68 + 5;
    packed.resize(80);
    ASSERT_EQ(1, PackPictureHeader(&out, packed.data(), 80, &length, 8, L"C:\\pics\\a.png"));
    EXPECT_EQ(68u + 5, length);
    EXPECT_EQ(4, packed[68]) << "a linked picture's path cut to fit";
    out.mm = 100;
    EXPECT_EQ(0, PackPictureHeader(&out, packed.data(), 80, &length, 7, L"x"));
}

// ApplySprm takes one target per kind of property; only the picture header is passed here, the
// others stay null.
TEST(WordPictureHeader, PictureModifiers) {
    PictureHeader picf;
    ResetPictureHeader(&picf, 8);
    WordSprm scale;
    // The first operand byte counts the bytes after it. 11 disagrees with the 12 that follow, so
    // the modifier is refused whole; had it been applied, the zeros would have replaced mx.
    const uint8_t wrong[13] = {11};
    scale.Set(0xCE01, 13, wrong, 8);
    EXPECT_EQ(0, ApplySprm(&scale, nullptr, nullptr, nullptr, nullptr, &picf, nullptr, nullptr));
    EXPECT_EQ(1000, picf.mx);
    // After the count 12 come little-endian words: 0x01F4 = 500 for mx, and at the end 40 for
    // dyaCropBottom.
    const uint8_t right[13] = {12, 0xF4, 0x01, 0xE8, 0x03, 10, 0, 20, 0, 30, 0, 40, 0};
    scale.Set(0xCE01, 13, right, 8);
    EXPECT_EQ(1, ApplySprm(&scale, nullptr, nullptr, nullptr, nullptr, &picf, nullptr, nullptr));
    EXPECT_EQ(500, picf.mx);
    EXPECT_EQ(40, picf.dyaCropBottom);
    WordSprm brcl;
    const uint8_t three = 3;
    brcl.Set(0x2E00, 1, &three, 8);
    EXPECT_EQ(1, ApplySprm(&brcl, nullptr, nullptr, nullptr, nullptr, &picf, nullptr, nullptr));
    EXPECT_EQ(3, picf.flags & 15);
}

// One Tc is unpacked, then overwritten and packed again, so every check depends on the version and
// border form passed with it.
TEST(WordTableCells, CellsByVersionAndBorderForm) {
    // The border word is 0x0148; its bits from 6 up give ico, 0x0148 >> 6 = 5. The flag word
    // 0xFFFF shows which flags survive.
    const uint8_t word6[10] = {0xFF, 0xFF, 0x48, 0x01, 0, 0, 0, 0, 0, 0};
    Tc tc;
    ASSERT_EQ(10u, UnpackTc(&tc, word6, 10, 6, 0));
    EXPECT_EQ(3, tc.flags) << "Word 6/95 keeps only the merge flags";
    EXPECT_EQ(5, tc.brcTop.ico);
    const uint8_t old[10] = {0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(10u, UnpackTc(&tc, old, 10, 6, 1));
    EXPECT_EQ(1, tc.brcTop.brcType) << "a (1, 0, 0) old border is a single line";
    EXPECT_EQ(12u, TcSize(8, 1));
    EXPECT_EQ(0u, UnpackTc(&tc, word6, 10, 8, 0)) << "a Word 97 cell needs 20 bytes";
    // All bits are set in memory so that the Word 6 writer has to mask them down to the two merge
    // flags.
    tc.flags = 0xFFFF;
    uint8_t out[20];
    uint32_t n = 0;
    ASSERT_EQ(1, PackTc(&tc, out, 20, &n, 6));
    EXPECT_EQ(10u, n);
    EXPECT_LE(LoadU16(out), 3);
    Tlp tlp;
    tlp.flags = 1 << 12;
    ASSERT_EQ(1, PackTlp(&tlp, out, 4, &n));
    EXPECT_EQ(1 << 12, LoadU16(out + 2));
}

// Sizes differ by version: a numbering descriptor has 20 fixed bytes and 32 characters, so 52
// bytes with one-byte text and 84 with 16-bit text.
TEST(WordNumberingRecords, LevelsTextsAndOutlines) {
    uint8_t b[212] = {};
    // This is the one byte that is not zero, so kul (7, three bits) and ico (31, five bits) must
    // share it.
    b[5] = 0xFF;
    Anlv anlv;
    ASSERT_EQ(16u, UnpackAnlv(&anlv, b, 16));
    EXPECT_EQ(7, anlv.kul);
    EXPECT_EQ(31, anlv.ico);
    Anld anld;
    for (int i = 0; i < 32; ++i) b[20 + i] = uint8_t('a' + i % 26);
    ASSERT_EQ(52u, UnpackNumberingDescriptor(&anld, b, 52, 6));
    EXPECT_EQ(L'a', anld.rgxch[0]);
    anld.rgxch[1] = 0x0141;
    uint8_t out[212];
    uint32_t n = 0;
    ASSERT_EQ(1, PackNumberingDescriptor(&anld, out, 84, &n, 6));
    EXPECT_EQ(52u, n);
    EXPECT_EQ(0x41, out[21]) << "Word 6 keeps the low byte";
    EXPECT_EQ(0u, UnpackNumberingDescriptor(&anld, b, 83, 8));
    Olst olst;
    ASSERT_EQ(212u, UnpackOutlineList(&olst, b, 212, 6));
    ASSERT_EQ(1, PackOutlineList(&olst, out, 212, &n, 6));
    EXPECT_EQ(0, std::memcmp(out + 148, b + 148, 64));
    Numrm numrm;
    // The record takes exactly 128 bytes; one byte fewer is refused.
    EXPECT_EQ(0u, UnpackNumberRevision(&numrm, b, 127));
    EXPECT_EQ(128u, UnpackNumberRevision(&numrm, b, 128));
}

// The stream ends up 44 bytes long, an 8-byte header and a 36-byte entry, and the cut reads below
// are measured against that end.
TEST(WordDrawingRecords, ReadsAtOffsetsOfAStream) {
    ScratchFolder folder;
    WordScratchStream scratch(folder.File(L"drawing.cfb"));
    ASSERT_NE(nullptr, scratch.stream);
    DrawingRecordHeader h;
    h.recVer = 2;
    h.recInstance = 0x123;
    h.recType = 0xF007;
    h.recLen = 36;
    ASSERT_EQ(8u, WriteRecordHeaderAt(&h, scratch.stream, 0));
    Fbse fbse;
    fbse.size = 99;
    fbse.btWin32 = 5;
    ASSERT_EQ(36u, WriteFbseAt(&fbse, scratch.stream, 8));
    DrawingRecordHeader back;
    ASSERT_EQ(8u, ReadRecordHeaderAt(&back, scratch.stream, 0));
    EXPECT_EQ(0x123, back.recInstance);
    EXPECT_EQ(0xF007, back.recType);
    Fbse entry;
    ASSERT_EQ(36u, ReadFbseAt(&entry, scratch.stream, 8));
    EXPECT_EQ(99u, entry.size);
    // Only 20 of 36 bytes remain at offset 24. The entry is cleared, so its earlier size of 99
    // does not linger, and the stream stays at the offset asked for.
    EXPECT_EQ(0u, ReadFbseAt(&entry, scratch.stream, 24)) << "an entry cut by the end of the stream";
    EXPECT_EQ(24u, scratch.stream->Tell());
    EXPECT_EQ(0u, entry.size);
    // Two bytes remain at 42. The count taken is answered instead of 0, so a caller must compare
    // it with 8, and recType is reset.
    EXPECT_EQ(2u, ReadRecordHeaderAt(&back, scratch.stream, 42)) << "a header cut after its first word";
    EXPECT_EQ(0, back.recType);
    Fsp fsp;
    // With every bit set, the packed word shows that only the low 12 flag bits are written.
    fsp.flags = 0xFFFFFFFF;
    uint8_t out[8];
    uint32_t size = 0;
    EXPECT_EQ(0, PackFsp(&fsp, nullptr, 0, &size)) << "a length query answers 0 here";
    EXPECT_EQ(8u, size);
    EXPECT_EQ(0, PackFsp(&fsp, out, 7, &size));
    ASSERT_EQ(1, PackFsp(&fsp, out, 8, &size));
    EXPECT_EQ(0xFFFu, LoadU32(out + 4));
}
