#include "base/int_math.h"

#include <gtest/gtest.h>

#include "dialogs/dialog_item.h"

TEST(MulDivRound, RoundsHalfAwayFromZero) {
    struct Case {
        int32_t a, b, c, expected;
    };
    const Case cases[] = {
        {1440, 5, 6, 1200}, {7, 1, 2, 4},   {-7, 1, 2, -4},  {7, -1, -2, 4}, {5, 1, 3, 2},
        {4, 1, 3, 1},       {-5, 1, 3, -2}, {0, 99, -7, 0},  {1, 1, 2, 1},   {-1, 1, 2, -1},
        // Far beyond |c| <= 46340: exact as long as the result fits.
        {2000000000, 1000000, 1000000, 2000000000}, {INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {INT32_MIN, 1, 1, INT32_MIN}, {123456789, 987654, 1000000, 121932591},
        {-2147483647, 3, 7, -920350134},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MulDivRound(c.a, c.b, c.c), c.expected) << c.a << " " << c.b << " " << c.c;
        EXPECT_EQ(MulDivRound(c.b, c.a, c.c), c.expected);
    }
}

TEST(MulDivRound, DefinedResultsOutsideTheRange) {
    EXPECT_EQ(MulDivRound(5, 7, 0), 0);
    EXPECT_EQ(MulDivRound(INT32_MIN, INT32_MIN, 0), 0);
    EXPECT_EQ(MulDivRound(INT32_MAX, INT32_MAX, 1), INT32_MAX);
    EXPECT_EQ(MulDivRound(INT32_MIN, -1, 1), INT32_MAX);
    EXPECT_EQ(MulDivRound(INT32_MAX, -4, 2), INT32_MIN);
    EXPECT_EQ(ScaleUnsigned(5, 5, 0), 0u);
    EXPECT_EQ(ScaleSigned(5, 5, 0), 0);
}

TEST(UnsignedScale, HalfUpAndSignedWrapper) {
    EXPECT_EQ(ScaleUnsigned(3000000000u, 2, 3), 2000000000u);
    EXPECT_EQ(MulDivUnsigned(7, 1, 2), 4u);
    EXPECT_EQ(MulDivUnsigned(UINT32_MAX, UINT32_MAX, UINT32_MAX), UINT32_MAX);
    EXPECT_EQ(MulDivUnsigned(UINT32_MAX, 2, 1), UINT32_MAX);
    EXPECT_EQ(ScaleSigned(-7, 1, 2), -4);
    EXPECT_EQ(ScaleSigned(-1500000000, 4, -3), 2000000000);
}

TEST(IntSqrt, NewtonIteration) {
    const int32_t in[] = {-5, 0, 1, 2, 3, 7, 8, 15, 16, 1000000, INT32_MAX};
    const int32_t out[] = {0, 0, 1, 1, 1, 2, 3, 4, 4, 1000, 46340};
    for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i) EXPECT_EQ(IntSqrt(in[i]), out[i]) << in[i];
}

TEST(RotatedBounds, QuadrantsAndCentre) {
    RECT r;
    GetRotatedBounds(0, 0, 100, 50, 0, &r);
    EXPECT_EQ(r.left, 0); EXPECT_EQ(r.top, 0); EXPECT_EQ(r.right, 100); EXPECT_EQ(r.bottom, 50);
    GetRotatedBounds(0, 0, 100, 50, 9000, &r);
    EXPECT_EQ(r.left, -50); EXPECT_EQ(r.top, 0); EXPECT_EQ(r.right, 0); EXPECT_EQ(r.bottom, 100);
    GetRotatedBounds(0, 0, 100, 50, 18000, &r);
    EXPECT_EQ(r.left, -100); EXPECT_EQ(r.top, -50); EXPECT_EQ(r.right, 0); EXPECT_EQ(r.bottom, 0);
    GetRotatedBounds(10, 20, 100, 50, 27000, &r);
    EXPECT_EQ(r.left, 10); EXPECT_EQ(r.top, 20 - 100); EXPECT_EQ(r.right, 10 + 50); EXPECT_EQ(r.bottom, 20);
    GetRotatedBounds(0, 0, 100, 50, 9000 + 36000, &r);
    EXPECT_EQ(r.left, -50);

    // A half turn about the corner: the corner moves by the full diagonal.
    POINT corner = {0, 0};
    KeepCentreOnRotation(&corner, 100, 50, 0, 18000);
    EXPECT_EQ(corner.x, 100);
    EXPECT_EQ(corner.y, 50);
    corner = {5, 5};
    KeepCentreOnRotation(&corner, 100, 50, 4500, 4500);
    EXPECT_EQ(corner.x, 5);
    EXPECT_EQ(corner.y, 5);

    int values[10];
    EXPECT_EQ(PointerDistance(&values[7], &values[2], sizeof(int)), 5);
}

TEST(MetricUnits, ConversionsAndDialogItems) {
    EXPECT_EQ(ToMetricUnits(0), 0);
    EXPECT_EQ(ToMetricUnits(1200), 1017);
    EXPECT_EQ(ToMetricUnits(-1200), -1015);
    EXPECT_EQ(FromMetricValue(1016), 1200);

    DialogItem item{};
    item.value = 77;
    SetMeasureAttribute(&item, kUndeterminedValue);
    EXPECT_EQ(item.value, 77);
    EXPECT_EQ(item.flags, kItemUndetermined | kItemUndeterminedToo | kItemValueSet);
    EXPECT_EQ(FromMetricUnits(&item), kUndeterminedValue);
    SetMeasureAttribute(&item, 1200);
    EXPECT_EQ(item.flags, kItemValueSet);
    EXPECT_EQ(item.value, 1017);
    EXPECT_EQ(FromMetricUnits(&item), 1201);
    StoreMetricValue(&item, 2400);
    EXPECT_EQ(item.lowValue, 2033);

    DialogItem items[2]{};
    const int32_t in[2] = {-12, kUndeterminedValue};
    int32_t out[2];
    SetAttributeValues(items, in, 2);
    GetAttributeValues(items, out, 2);
    EXPECT_EQ(out[0], -12);
    EXPECT_EQ(out[1], kUndeterminedValue);
    SetByteAttribute(&items[0], 255);
    EXPECT_EQ(GetByteAttribute(&items[0]), 255);
    SetByteAttribute(&items[0], 9);
    EXPECT_EQ(GetByteAttribute(&items[0]), 9);
}

TEST(AttributeBits, UnpackAndPackRoundTrip) {
    DialogItem items[2]{};
    items[0].kind = kItemKindOneBased;
    const int index[2] = {0, 1};
    const uint32_t fields[2] = {0x0003, 0x0070};
    const int shifts[2] = {0, 4};
    const uint32_t undetermined[2] = {0x0100, 0x0200};
    UnpackAttributeBits(items, 0x0052, index, fields, shifts, undetermined, 2);
    EXPECT_EQ(items[0].value, 3);  // field 2, kind 4: one above
    EXPECT_EQ(items[1].value, 5);
    EXPECT_EQ(PackAttributeBits(items, 0, undetermined, fields, shifts, 2), 0x0052u);
    UnpackAttributeBits(items, 0x0200, index, fields, shifts, undetermined, 2);
    EXPECT_EQ(GetAttributeValue(&items[1]), kUndeterminedValue);
    EXPECT_EQ(PackAttributeField(&items[1], 0x0070, 0x0200, 0x0070, 4), 0x0270u);
}

TEST(ChangeBits16, OnlyRealChangesCount) {
    uint16_t word = 0x0002;
    EXPECT_EQ(ChangeBits16(1, &word, 0x0006), 0);
    EXPECT_EQ(word, 0x0002);
    EXPECT_EQ(ChangeBits16(1, &word, 0x0008), 1);
    EXPECT_EQ(word, 0x000A);
    EXPECT_EQ(ChangeBits16(0, &word, 0x0006), 1);
    EXPECT_EQ(word, 0x0008);
    EXPECT_EQ(ChangeBits16(0, &word, 0x0006), 0);
}
