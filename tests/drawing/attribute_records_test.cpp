/*
 * Pins the stored byte layout of the drawing attribute records and the arithmetic built on them.
 * Records are set to their defaults, written through a MemoryWriter and compared with literal
 * offsets, then read back in the order they were written, since a record is found only by its
 * position in the stream. Further cases feed damaged input to two of the readers and call the line
 * and fill helpers directly.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <cstring>
#include <vector>

#include "base/memory_stream.h"
#include "drawing/render/attribute_records.h"
#include "pictures/picture_record.h"

namespace {

std::vector<uint8_t> Bytes(const MemoryWriter& w) {
    const uint8_t* data = nullptr;
    const int32_t n = w.GetData(&data, 0);
    return std::vector<uint8_t>(data, data + n);
}

// Builds the value low byte first, so an odd offset such as 305 works as well as an aligned one.
// The caller keeps offset + 3 inside the vector, because operator[] does not check.
uint32_t At(const std::vector<uint8_t>& b, size_t offset) {
    return uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 |
           uint32_t(b[offset + 3]) << 24;
}

TEST(AttributeRecords, DefaultFillIsAZeroRecordWithItsFiveDefaults) {
    FillAttributes fill;
    // The junk makes a field that InitFillAttributes leaves unset show up as 0xAB bytes in the
    // comparison below.
    std::memset(&fill, 0xAB, sizeof fill);
    InitFillAttributes(&fill);
    MemoryWriter w;
    ASSERT_EQ(1, WriteFillAttributes(&w, fill));
    const std::vector<uint8_t> b = Bytes(w);
    ASSERT_EQ(size_t(kFillAttributesBytes), b.size());
    std::vector<uint8_t> want(kFillAttributesBytes, 0);
    want[0] = 1;
    want[8] = 0xFF, want[9] = 0xFF, want[10] = 0xFF;
    want[44] = 100;
    want[48] = 1;
    want[52] = 64;
    EXPECT_EQ(want, b);
}

TEST(AttributeRecords, EveryRecordKeepsItsStoredOffsetsAndRoundTrips) {
    DefaultAttributeSet set;
    InitDefaultAttributeSet(&set);
    MemoryWriter w;
    WriteLineAttributes(&w, set.line);
    WriteVolumeAttributes(&w, set.volume);
    WriteShadowAttributes(&w, set.shadow);
    WriteTextEffectAttributes(&w, set.textEffect);
    WriteControlFontAttributes(&w, set.controlFont);
    const std::vector<uint8_t> b = Bytes(w);
    ASSERT_EQ(size_t(60 + 96 + 76 + 81 + 92), b.size());
    // Line: width 1 at 12, the end arrow's width percent at 56.
    EXPECT_EQ(1u, At(b, 12));
    EXPECT_EQ(100u, At(b, 56));
    // Volume: depth 667 at 12, skewY -1878 at 36, light 1's wrap at 64+28.
    EXPECT_EQ(667u, At(b, 60 + 12));
    EXPECT_EQ(uint32_t(-1878), At(b, 60 + 36));
    EXPECT_EQ(100u, At(b, 60 + 92));
    // Shadow: set 1's colour at 48.
    EXPECT_EQ(0xCCCCCCu, At(b, 156 + 48));
    // Text effect: the face's first letter, the size at 64, the unaligned
    // spacing at 73 and line spacing at 77.
    EXPECT_EQ('T', b[232]);
    EXPECT_EQ(3600u, At(b, 232 + 64));
    EXPECT_EQ(100u, At(b, 232 + 73));
    EXPECT_EQ(100u, At(b, 232 + 77));
    // Control font: height 167 at 64, back colour at 88.
    EXPECT_EQ(167u, At(b, 313 + 64));
    EXPECT_EQ(0xFFFFFFu, At(b, 313 + 88));

    MemoryReader r(w);
    DefaultAttributeSet back;
    // memcmp compares whole structs, so the target starts from known bytes; a skipped field stays
    // zero and differs wherever its default is not zero.
    std::memset(&back, 0, sizeof back);
    ASSERT_EQ(1, ReadLineAttributes(&r, &back.line));
    ASSERT_EQ(1, ReadVolumeAttributes(&r, &back.volume));
    ASSERT_EQ(1, ReadShadowAttributes(&r, &back.shadow));
    ASSERT_EQ(1, ReadTextEffectAttributes(&r, &back.textEffect));
    ASSERT_EQ(1, ReadControlFontAttributes(&r, &back.controlFont));
    EXPECT_EQ(0, r.Remaining());
    EXPECT_EQ(0, std::memcmp(&set.line, &back.line, sizeof set.line));
    EXPECT_EQ(0, std::memcmp(&set.volume, &back.volume, sizeof set.volume));
    EXPECT_EQ(0, std::memcmp(&set.shadow, &back.shadow, sizeof set.shadow));
    EXPECT_EQ(0, std::memcmp(&set.textEffect, &back.textEffect, sizeof set.textEffect));
    EXPECT_EQ(0, std::memcmp(&set.controlFont, &back.controlFont, sizeof set.controlFont));
}

TEST(AttributeRecords, ShortOrHostileStoredRecordsAreRefusedOrHeld) {
    uint8_t bytes[kFillAttributesBytes] = {};
    bytes[72] = 200;                     // stop count far past the eight stops
    bytes[52] = 0x10, bytes[54] = 0x01;  // step count 0x10010: only 16 bits count
    // One byte short of a full record: the reader must refuse it without moving its position or
    // touching the target.
    MemoryReader shortReader(bytes, kFillAttributesBytes - 1);
    FillAttributes fill;
    InitFillAttributes(&fill);
    EXPECT_EQ(0, ReadFillAttributes(&shortReader, &fill));
    EXPECT_EQ(0, shortReader.GetPosition());
    EXPECT_EQ(1, fill.present) << "a refused read leaves the record";

    MemoryReader reader(bytes, kFillAttributesBytes);
    ASSERT_EQ(1, ReadFillAttributes(&reader, &fill));
    // The stored 200 is cut to the capacity of the stop array, and 0x10010 keeps only its low
    // half, 0x10.
    EXPECT_EQ(kMaxGradientStops, fill.stopCount);
    EXPECT_EQ(0x10, fill.stepCount);

    // A face without its terminator ends within the record.
    uint8_t text[kTextEffectAttributesBytes];
    std::memset(text, 'A', sizeof text);
    MemoryReader t(text, sizeof text);
    TextEffectAttributes effect;
    ASSERT_EQ(1, ReadTextEffectAttributes(&t, &effect));
    EXPECT_EQ(0, effect.fontName[31]);
}

TEST(AttributeRecords, LineHelpersFollowTheirTables) {
    const struct {
        // The base size is not monotonic: it drops from 200 at width 50 to 137 at width 51.
        int32_t width, base;
    } sizes[] = {{12, 100}, {13, 102}, {50, 200}, {51, 137}, {100, 270}};
    for (const auto& row : sizes) EXPECT_EQ(row.base, ArrowBaseSize(row.width)) << row.width;

    LineAttributes line;
    InitLineAttributes(&line);
    EXPECT_EQ(1, LineExtent(line));
    line.endArrow = 2;
    line.endArrowLength = 150;
    line.width = 10;
    // The arrow adds 150 to the line's own width of 10.
    EXPECT_EQ(160, LineExtent(line));
    line.present = 0;
    EXPECT_EQ(0, LineExtent(line));

    line.lineCount = 3;
    line.lineWidths[0] = 3, line.lineWidths[1] = 1, line.lineWidths[2] = 2;
    // The three widths sum to 6 and the result is 2 more. Neither the width of 10 nor the cleared
    // present flag, both still set from above, affects it.
    EXPECT_EQ(8.0, CompoundLineWidth(line));
    line.lineCount = 4;
    EXPECT_EQ(0.0, CompoundLineWidth(line));
}

TEST(AttributeRecords, DominantColourOfAFill) {
    FillAttributes fill;
    InitFillAttributes(&fill);
    fill.color = 0x0000FF;
    fill.color2 = 0x00FF00;
    fill.kind = kFillPattern;
    PictureStore* store = GetPictureStore();
    ASSERT_NE(nullptr, store);
    COLORREF c = 0;
    const int foreground = 8, background = 5;
    // The store index must equal the pattern number; a failure here points at the store, not at
    // the colour choice.
    ASSERT_EQ(foreground, PictureStoreIndexOf(store, GetBuiltInPatternID(foreground)));
    std::memcpy(fill.pictureId, GetBuiltInPatternID(foreground), 16);
    ASSERT_EQ(1, GetFillDominantColor(fill, &c));
    EXPECT_EQ(0x0000FFu, c);
    std::memcpy(fill.pictureId, GetBuiltInPatternID(background), 16);
    ASSERT_EQ(1, GetFillDominantColor(fill, &c));
    EXPECT_EQ(0x00FF00u, c);
    fill.kind = kFillPicture;
    // A picture fill reports failure even though both colours and a pattern id are still set.
    EXPECT_EQ(0, GetFillDominantColor(fill, &c));
    fill.kind = kFillLinear;
    ASSERT_EQ(1, GetFillDominantColor(fill, &c));
    EXPECT_EQ(0x0000FFu, c);
}

}  // namespace
