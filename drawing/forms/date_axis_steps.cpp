/*
 * Finds the unit in which date values are spaced and picks a round step in that unit.
 * Classification sorts the caller's array first, so that gaps between neighbours can vote for
 * days, months or years. The winning unit selects the step sequence, and kDateNoUnit leads to a
 * step of 1.
 */
#include "drawing/forms/date_axis_steps.h"

#include <cmath>

void SortDoubleRange(double* values, int first, int last) {
    while (first < last) {
        // Copied by value, since the swaps may move the element it came from.
        const double pivot = values[first + (last - first) / 2];
        int i = first, j = last;
        do {
            while (values[i] < pivot) ++i;
            while (values[j] > pivot) --j;
            if (i <= j) {
                const double t = values[i];
                values[i] = values[j];
                values[j] = t;
                ++i;
                --j;
            }
        } while (i <= j);
        // Recurse into the smaller side and loop over the larger one, so the
        // depth stays logarithmic whatever the values.
        if (j - first < last - i) {
            if (first < j) SortDoubleRange(values, first, j);
            first = i;
        } else {
            if (i < last) SortDoubleRange(values, i, last);
            last = j;
        }
    }
}

DateUnit ClassifyDateSpacing(double* values, int count) {
    if (!values || count < 3) return kDateNoUnit;
    SortDoubleRange(values, 0, count - 1);
    int matches[3] = {0, 0, 0};
    for (int k = 1; k < count; ++k) {
        const double d = std::fabs(values[k] - values[k - 1]);
        // Duplicates, with a gap of 0, count as days; a gap of 7 counts for no unit.
        if (d < 1.1)
            ++matches[kDateDays];
        else if (d > 27 && d < 32)
            ++matches[kDateMonths];
        else if (d > 360 && d < 370)
            ++matches[kDateYears];
    }
    int threshold = count / 2;
    DateUnit result = kDateNoUnit;
    for (int unit = kDateDays; unit <= kDateYears; ++unit) {
        // On a tie the longer unit wins: five values with two day gaps and two month gaps meet the
        // threshold of 2 twice, giving months.
        if (matches[unit] >= threshold) {
            threshold = matches[unit];
            result = DateUnit(unit);
        }
    }
    return result;
}

uint16_t ChooseDateStep(double span, int unit) {
    struct Sequence {
        uint16_t base[3];
        uint32_t multiplier;
        double unitLength;
    };
    static const Sequence kSequences[3] = {
        {{1, 7, 14}, 28, 1.0},
        {{1, 3, 6}, 12, 30.4},
        {{1, 2, 5}, 10, 365.7},
    };
    if (unit < kDateDays || unit > kDateYears) return 1;
    const Sequence& s = kSequences[unit];
    // The span in units, as is the returned step: 90 days in months is about 2.96, which gives 3.
    const double x = span / s.unitLength;
    uint32_t factor = 1;
    int k = 0;
    uint16_t step = s.base[0];
    // The last member below 65536 ends the search: past it the 16-bit steps
    // would wrap and the loop might never end.
    while (step < x) {
        // After the third base the factor grows: 100 days passes 1, 7, 14 and 28, then stops at 7
        // * 28 = 196.
        if (++k > 2) {
            k = 0;
            factor *= s.multiplier;
        }
        const uint32_t next = s.base[k] * factor;
        if (next > 0xFFFF) break;
        step = uint16_t(next);
    }
    return step;
}
