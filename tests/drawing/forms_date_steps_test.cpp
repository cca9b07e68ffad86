/*
 * Checks the three functions that pick a date axis's unit and step: a range sort, a classifier
 * that looks at the gaps between the sorted values, and a search for the first step that covers a
 * span. The classifier sorts the caller's array in place, so its cases are copied first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "drawing/forms/date_axis_steps.h"

TEST(DateAxisSteps, SortsAnyOrderAscending) {
    std::vector<double> values = {5, -1, 3, 3, 9.5, 0, 7, -4, 3, 2, 8, 1};
    std::vector<double> expected = values;
    std::sort(expected.begin(), expected.end());
    SortDoubleRange(values.data(), 0, int(values.size()) - 1);
    EXPECT_EQ(values, expected);
    // A sub-range only.
    std::vector<double> part = {9, 3, 2, 1, 0};
    // Both indices are included: elements 1 to 3 are sorted while the 9 and the 0 keep their
    // places.
    SortDoubleRange(part.data(), 1, 3);
    EXPECT_EQ(part, (std::vector<double>{9, 1, 2, 3, 0}));
    // Long runs of equal and sorted values.
    std::vector<double> many(5000);
    // Gives only the values 0 to 12, each several hundred times over.
    for (size_t i = 0; i < many.size(); ++i) many[i] = double((i * 7919) % 13);
    SortDoubleRange(many.data(), 0, int(many.size()) - 1);
    EXPECT_TRUE(std::is_sorted(many.begin(), many.end()));
}

TEST(DateAxisSteps, ClassifiesSpacing) {
    struct Case {
        std::vector<double> values;
        DateUnit unit;
    };
    // A unit needs enough matching gaps to win. In the last case all gaps are 10, which fits no
    // unit.
    const Case cases[] = {
        {{4, 2, 3, 1}, kDateDays},                  // gaps 1, 1, 1
        {{151, 31, 90, 59, 120}, kDateMonths},      // month ends
        {{0, 365, 730, 1096}, kDateYears},
        {{1, 400}, kDateNoUnit},                    // too few values
        {{1, 2, 3, 400, 430, 461}, kDateNoUnit},    // days 2, months 2, threshold 3
        {{1, 2, 3, 33, 63}, kDateMonths},           // days 2, months 2: the later unit wins
        {{0, 10, 20, 30}, kDateNoUnit},
    };
    for (const Case& c : cases) {
        std::vector<double> v = c.values;
        EXPECT_EQ(ClassifyDateSpacing(v.data(), int(v.size())), c.unit) << v.size() << " values from " << c.values[0];
    }
    // Classifying sorts; fewer than three values are left alone.
    std::vector<double> two = {9, 1};
    ClassifyDateSpacing(two.data(), 2);
    EXPECT_EQ(two[0], 9);
}

TEST(DateAxisSteps, ChoosesTheFirstCoveringStep) {
    struct Case {
        double span;
        int unit;
        uint16_t step;
    };
    // A step that equals the span still covers it: 14 does for 10 but not for 15, which moves on
    // to 28, and 29 moves on to 196. Spans of 0 or less take step 1.
    const Case cases[] = {
        {10, kDateDays, 14},   {15, kDateDays, 28},    {29, kDateDays, 196},   {0, kDateDays, 1},
        {-5, kDateYears, 1},   {1, kDateDays, 1},      {100, kDateMonths, 6},  {3650, kDateYears, 10},
        {365.7 * 49999, kDateYears, 50000},
        // Beyond the last step below 65536 the search stops at it.
        {30000, kDateDays, 21952}, {365.7 * 90000, kDateYears, 50000},
        {5, kDateNoUnit, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ChooseDateStep(c.span, c.unit), c.step) << c.span << " unit " << c.unit;
}
