/*
 * Checks integer scaling, square root, rotation and bit changes against worked values, chosen
 * largely at the edges: halves, zero divisors and results beyond 32 bits. A zero divisor gives 0
 * and a result that does not fit is held at the nearest limit. Angles are in hundredths of a
 * degree, so 9000 is a quarter turn.
 */
#include "base/int_math.h"

#include <gtest/gtest.h>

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
        // Swapping the two factors must not change the result.
        EXPECT_EQ(MulDivRound(c.b, c.a, c.c), c.expected);
    }
}

TEST(MulDivRound, DefinedResultsOutsideTheRange) {
    EXPECT_EQ(MulDivRound(5, 7, 0), 0);
    EXPECT_EQ(MulDivRound(INT32_MIN, INT32_MIN, 0), 0);
    EXPECT_EQ(MulDivRound(INT32_MAX, INT32_MAX, 1), INT32_MAX);
    // The exact result, 2147483648, is one above INT32_MAX and is held there; the next case,
    // -4294967294, is held at INT32_MIN.
    EXPECT_EQ(MulDivRound(INT32_MIN, -1, 1), INT32_MAX);
    EXPECT_EQ(MulDivRound(INT32_MAX, -4, 2), INT32_MIN);
    EXPECT_EQ(ScaleUnsigned(5, 5, 0), 0u);
    EXPECT_EQ(ScaleSigned(5, 5, 0), 0);
}

TEST(UnsignedScale, HalfUpAndSignedWrapper) {
    // The product 6000000000 does not fit 32 bits although the quotient does, so it has to be
    // formed in a wider type.
    EXPECT_EQ(ScaleUnsigned(3000000000u, 2, 3), 2000000000u);
    EXPECT_EQ(MulDivUnsigned(7, 1, 2), 4u);
    EXPECT_EQ(MulDivUnsigned(UINT32_MAX, UINT32_MAX, UINT32_MAX), UINT32_MAX);
    EXPECT_EQ(MulDivUnsigned(UINT32_MAX, 2, 1), UINT32_MAX);
    EXPECT_EQ(ScaleSigned(-7, 1, 2), -4);
    EXPECT_EQ(ScaleSigned(-1500000000, 4, -3), 2000000000);
}

TEST(IntSqrt, NewtonIteration) {
    const int32_t in[] = {-5, 0, 1, 2, 3, 7, 8, 15, 16, 1000000, INT32_MAX};
    // The result may be either neighbour of the true root: 3 gives 1 and 7 gives 2, yet 8 gives 3
    // and 15 gives 4. Negative input gives 0.
    const int32_t out[] = {0, 0, 1, 1, 1, 2, 3, 4, 4, 1000, 46340};
    for (size_t i = 0; i < sizeof in / sizeof in[0]; ++i) EXPECT_EQ(IntSqrt(in[i]), out[i]) << in[i];
}

TEST(RotatedBounds, QuadrantsAndCentre) {
    RECT r;
    GetRotatedBounds(0, 0, 100, 50, 0, &r);
    EXPECT_EQ(r.left, 0); EXPECT_EQ(r.top, 0); EXPECT_EQ(r.right, 100); EXPECT_EQ(r.bottom, 50);
    GetRotatedBounds(0, 0, 100, 50, 9000, &r);
    // A quarter turn about the corner takes (x, y) to (-y, x), so (100, 50) lands on (-50, 100).
    EXPECT_EQ(r.left, -50); EXPECT_EQ(r.top, 0); EXPECT_EQ(r.right, 0); EXPECT_EQ(r.bottom, 100);
    GetRotatedBounds(0, 0, 100, 50, 18000, &r);
    EXPECT_EQ(r.left, -100); EXPECT_EQ(r.top, -50); EXPECT_EQ(r.right, 0); EXPECT_EQ(r.bottom, 0);
    GetRotatedBounds(10, 20, 100, 50, 27000, &r);
    EXPECT_EQ(r.left, 10); EXPECT_EQ(r.top, 20 - 100); EXPECT_EQ(r.right, 10 + 50); EXPECT_EQ(r.bottom, 20);
    GetRotatedBounds(0, 0, 100, 50, 9000 + 36000, &r);
    EXPECT_EQ(r.left, -50);

    // A half turn about the corner: the corner moves by the full diagonal.
    POINT corner = {0, 0};
    // The centre (50, 25) would turn to (-50, -25); moving the corner by (100, 50) brings it back.
    KeepCentreOnRotation(&corner, 100, 50, 0, 18000);
    EXPECT_EQ(corner.x, 100);
    EXPECT_EQ(corner.y, 50);
    corner = {5, 5};
    KeepCentreOnRotation(&corner, 100, 50, 4500, 4500);
    EXPECT_EQ(corner.x, 5);
    EXPECT_EQ(corner.y, 5);

    int values[10];
    // The distance is in elements, 7 - 2, and not in bytes.
    EXPECT_EQ(PointerDistance(&values[7], &values[2], sizeof(int)), 5);
}

TEST(ChangeBits16, OnlyRealChangesCount) {
    uint16_t word = 0x0002;
    // One bit of the mask already set is enough to count as no change: 0x0002 is there, so 0x0004
    // is not added either.
    EXPECT_EQ(ChangeBits16(1, &word, 0x0006), 0);
    EXPECT_EQ(word, 0x0002);
    EXPECT_EQ(ChangeBits16(1, &word, 0x0008), 1);
    EXPECT_EQ(word, 0x000A);
    // Clearing works when one bit of the mask is set: 0x000A loses 0x0002 and keeps 0x0008.
    EXPECT_EQ(ChangeBits16(0, &word, 0x0006), 1);
    EXPECT_EQ(word, 0x0008);
    EXPECT_EQ(ChangeBits16(0, &word, 0x0006), 0);
}
